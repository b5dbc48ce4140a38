// The JSON refusal every layer of the server gives.
#include "server/answer.h"

#include <nlohmann/json.hpp>

ApiResponse api_error(int status, const std::string &line)
{
    const nlohmann::json body{{"error", line}};
    return ApiResponse{status, "application/json", body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                       {}};
}
