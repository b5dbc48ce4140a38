// The browser build's files as the server gives them: their types, their caching, nothing outside the site's folder.
#pragma once

#include <string>

#include "server/answer.h"

// The answer to a GET or HEAD of path (a request's path, "/" the page) from the folder site;
// 404 for what is not there or when no site is served.
ApiResponse site_file(const std::string &site, const std::string &method, const std::string &path,
                      const std::string &if_none_match);
