# cmake -DBUILT=DIR -DSITE=DIR -DPAGE=index.html -DICONS="a.png|b.png" -DMEDIA=DIR -DSOURCE=DIR -DVERSION=V
#   -DPYTHON3=python3 -DMENU_PICTURES="a.jpg|b.png" -P site.cmake:
# writes the site from the browser build, the sound pack and the menu's pictures (out of the picture
# pack) from the game directory MEDIA, the icons, the page's touch script, the menu's pictures'
# decoder, the web app's manifest and the service worker. Emscripten's packager names its data
# package by a random id (used only by a preload cache the site does not use); the site's copy of
# the script names it by the data's checksum instead, so that two builds of the same sources give
# the same bytes.
string(REPLACE "|" ";" ICONS "${ICONS}")
string(REPLACE "|" ";" MENU_PICTURES "${MENU_PICTURES}")
file(MAKE_DIRECTORY ${SITE})
file(COPY ${PAGE} ${BUILT}/kolvane.wasm ${BUILT}/kolvane.data ${BUILT}/pictures.wasm ${ICONS} ${MEDIA}/msx.def
  ${MEDIA}/msx.pak ${SOURCE}/manifest.webmanifest ${SOURCE}/touch.js DESTINATION ${SITE})
execute_process(COMMAND ${PYTHON3} ${SOURCE}/pack_entries.py ${MEDIA}/gfx ${SITE}/pictures ${MENU_PICTURES}
  COMMAND_ERROR_IS_FATAL ANY)
file(SHA256 ${BUILT}/kolvane.data data_id)
file(READ ${BUILT}/kolvane.js script)
string(REGEX REPLACE "\"package_uuid\":\"[^\"]*\"" "\"package_uuid\":\"${data_id}\"" script "${script}")
file(WRITE ${SITE}/kolvane.js "${script}")
set(names index.html touch.js kolvane.js kolvane.wasm kolvane.data pictures.wasm msx.def msx.pak
  manifest.webmanifest)
list(TRANSFORM MENU_PICTURES PREPEND pictures/ OUTPUT_VARIABLE menu_picture_files)
list(APPEND names ${menu_picture_files})
foreach(icon ${ICONS})
  get_filename_component(icon_name ${icon} NAME)
  list(APPEND names ${icon_name})
endforeach()
# Copies keep their files' dates; the build compares the site's with the built files'.
list(TRANSFORM names PREPEND ${SITE}/ OUTPUT_VARIABLE site_files)
file(TOUCH ${site_files})
# The worker's cache is named by the version and by every file's checksum, so that any change of
# the site makes a new cache; the site's folder itself ("./") is its page.
set(sums "")
foreach(file ${site_files})
  file(SHA256 ${file} sum)
  string(APPEND sums "${sum}\n")
endforeach()
string(SHA256 contents_id "${sums}")
string(SUBSTRING ${contents_id} 0 16 contents_id)
set(CACHE_NAME kolvane-${VERSION}-${contents_id})
# The items as the elements of a JavaScript array: 'a', 'b'.
function(quoted_list out)
  list(TRANSFORM ARGN PREPEND "'" OUTPUT_VARIABLE items)
  list(TRANSFORM items APPEND "'")
  string(REPLACE ";" ", " items "${items}")
  set(${out} "${items}" PARENT_SCOPE)
endfunction()
quoted_list(SITE_FILES ./ ${names})
quoted_list(MENU_PICTURES ${MENU_PICTURES})
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)
