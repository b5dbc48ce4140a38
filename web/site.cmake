# cmake -DBUILT=DIR -DSITE=DIR -DPAGE=index.html -DICON=icon.png -DMEDIA=DIR -P site.cmake: writes
# the site from the browser build and the sound pack from the game directory MEDIA. Emscripten's packager names its data package by a random id (used only
# by a preload cache the site does not use); the site's copy of the script names it by the data's
# checksum instead, so that two builds of the same sources give the same bytes.
file(MAKE_DIRECTORY ${SITE})
file(COPY ${PAGE} ${BUILT}/kolvane.wasm ${BUILT}/kolvane.data ${ICON} ${MEDIA}/msx.def ${MEDIA}/msx.pak
  DESTINATION ${SITE})
file(SHA256 ${BUILT}/kolvane.data data_id)
file(READ ${BUILT}/kolvane.js script)
string(REGEX REPLACE "\"package_uuid\":\"[^\"]*\"" "\"package_uuid\":\"${data_id}\"" script "${script}")
file(WRITE ${SITE}/kolvane.js "${script}")
# Copies keep their files' dates; the build compares the site's with the built files'.
get_filename_component(icon_name ${ICON} NAME)
file(TOUCH ${SITE}/index.html ${SITE}/kolvane.wasm ${SITE}/kolvane.data ${SITE}/msx.def ${SITE}/msx.pak
  ${SITE}/${icon_name})
