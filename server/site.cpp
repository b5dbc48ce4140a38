// The site's files: a path kept inside the folder, the type by the name's end, an ETag from the file's size and time.
#include "server/site.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/read_file.h"

// The largest file the site holds (the game's data is a few MB).
constexpr off_t site_file_bound = 64 << 20;

struct FileType {
    const char *ending;
    const char *type;
};

static const FileType file_types[] = {
    {".html", "text/html; charset=utf-8"},   {".js", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},           {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},           {".png", "image/png"},
    {".jpg", "image/jpeg"},                  {".ico", "image/x-icon"},
    {".svg", "image/svg+xml"},               {".txt", "text/plain; charset=utf-8"},
    {".ogg", "audio/ogg"},                   {".webmanifest", "application/manifest+json"},
};

static const char *type_of(const std::string &path)
{
    for (const FileType &known : file_types) {
        const std::string ending = known.ending;
        if (path.size() >= ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
            return known.type;
    }
    return "application/octet-stream";
}

// Only names of letters, digits and "-_." in folders of the same, none starting with a dot:
// no "..", no hidden file, no escape of the site's folder.
static bool is_site_path(const std::string &path)
{
    if (path.empty() || path[0] != '/' || path.size() > 256)
        return false;
    bool at_name_start = true;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '/') {
            if (at_name_start)
                return false;
            at_name_start = true;
            continue;
        }
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                             || c == '_' || c == '.';
        if (!allowed || (at_name_start && c == '.'))
            return false;
        at_name_start = false;
    }
    return true;
}

// The whole of the open file, whose size status gives.
static bool read_whole(int fd, const struct stat &status, std::string &bytes)
{
    bytes.resize(static_cast<std::size_t>(status.st_size));
    return move_all(bytes.size(), [&](std::size_t done) { return read(fd, &bytes[done], bytes.size() - done); });
}

ApiResponse site_file(const std::string &site, const std::string &method, const std::string &path,
                      const std::string &if_none_match)
{
    const std::string name = path == "/" ? "/index.html" : path;
    if (site.empty() || !is_site_path(name))
        return api_error(404, "there is no such file");
    if (method != "GET" && method != "HEAD")
        return api_error(405, "the site's files are read with GET");
    struct stat status {};
    const int fd = open_regular_file(site + name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW, status);
    if (fd < 0 || status.st_size > site_file_bound) {
        if (fd >= 0)
            close(fd);
        return api_error(404, "there is no such file");
    }
    char etag[64];
    std::snprintf(etag, sizeof etag, "\"%llx-%llx\"", static_cast<unsigned long long>(status.st_size),
                  static_cast<unsigned long long>(status.st_mtim.tv_sec * 1000000000ll + status.st_mtim.tv_nsec));
    const char *type = type_of(name);
    // The page, its script, its WebAssembly and its packs must be of one build: they are asked
    // for again at every visit (the ETag makes that cheap). Pictures and sounds may be kept an hour.
    const std::string kind = type;
    const bool lasting = kind.rfind("image/", 0) == 0 || kind.rfind("audio/", 0) == 0;
    const char *caching = lasting ? "public, max-age=3600" : "no-cache";
    // The page learns from this header that its own address keeps a world table.
    ApiResponse response{200, type, "", {{"ETag", etag}, {"Cache-Control", caching},
                                         {"X-Kolvane-World-Table", "api/scores"}}};
    if (if_none_match == etag) {
        response.status = 304;
    } else if (!read_whole(fd, status, response.body)) {
        response = api_error(404, "there is no such file");
    }
    close(fd);
    return response;
}
