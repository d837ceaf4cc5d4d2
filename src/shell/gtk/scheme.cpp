#include "shell/gtk/scheme.hpp"

#include <string>

#include "shell/assets.hpp"
#include "shell/config.hpp"
#include "shell/dictionaries.hpp"
#include "util/gobject.hpp"

namespace imlovar::shell::gtk {
namespace {

void respond(WebKitURISchemeRequest* request, GBytes* bytes, const char* mime_type, int status,
             const char* reason) {
  util::GObjectPtr<GInputStream> stream =
      util::GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
  util::GObjectPtr<WebKitURISchemeResponse> response =
      util::GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(
          stream.get(), static_cast<gint64>(g_bytes_get_size(bytes))));
  webkit_uri_scheme_response_set_status(response.get(), status, reason);
  webkit_uri_scheme_response_set_content_type(response.get(), mime_type);
  // The same type as a header, so the page's own requests (fetch) see it too.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", mime_type);
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// A file streamed from disk (a system dictionary, the kept word lists): WebKit reads the stream
// off the main thread. False when the file cannot be opened (the package is not installed).
bool serve_file(WebKitURISchemeRequest* request, const std::filesystem::path& file) {
  const util::GObjectPtr<GFile> handle = util::GObjectPtr<GFile>::adopt(g_file_new_for_path(file.c_str()));
  GFileInputStream* opened = g_file_read(handle.get(), nullptr, nullptr);
  if (opened == nullptr) return false;
  const util::GObjectPtr<GInputStream> stream =
      util::GObjectPtr<GInputStream>::adopt(G_INPUT_STREAM(opened));
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  util::GObjectPtr<WebKitURISchemeResponse> response =
      util::GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(
          stream.get(), error ? -1 : static_cast<gint64>(size)));
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_response_set_content_type(response.get(), "application/octet-stream");
  webkit_uri_scheme_request_finish_with_response(request, response.get());
  return true;
}

void respond_text(WebKitURISchemeRequest* request, const std::string& text, int status,
                  const char* reason) {
  auto* content = new std::string(text);
  const util::GBytesPtr bytes(g_bytes_new_with_free_func(
      content->data(), content->size(),
      [](gpointer text) { delete static_cast<std::string*>(text); }, content));
  respond(request, bytes.get(), "text/plain", status, reason);
}

// The request's body, when it holds at most `limit` bytes.
std::optional<std::string> request_body(WebKitURISchemeRequest* request, std::size_t limit) {
  const util::GObjectPtr<GInputStream> body =
      util::GObjectPtr<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request));
  std::string bytes;
  if (!body) return bytes;
  char chunk[65536];
  while (true) {
    gsize read = 0;
    if (!g_input_stream_read_all(body.get(), chunk, sizeof chunk, &read, nullptr, nullptr)) {
      return std::nullopt;
    }
    bytes.append(chunk, read);
    if (bytes.size() > limit) return std::nullopt;
    if (read < sizeof chunk) return bytes;
  }
}

// The page's compiled word lists: read back with GET, replaced with PUT.
void serve_word_list_cache(WebKitURISchemeRequest* request) {
  const auto file = word_list_cache_file();
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (method != nullptr && std::string_view(method) == "PUT") {
    const auto body = request_body(request, WORD_LIST_CACHE_LIMIT);
    if (file && body && store_word_list_cache(*file, *body)) {
      respond_text(request, "", 200, "OK");
    } else {
      respond_text(request, "Not Stored", 500, "Not Stored");
    }
    return;
  }
  if (file && serve_file(request, *file)) return;
  respond_text(request, "Not Found", 404, "Not Found");
}

void serve(WebKitURISchemeRequest* request, gpointer) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  std::optional<Asset> asset;
  if (uri != nullptr && path != nullptr &&
      origin_of(uri) == std::string(APP_SCHEME) + "://" + std::string(APP_HOST)) {
    if (path == DICTIONARY_SOURCES_PATH) {
      respond_text(request, dictionary_sources(), 200, "OK");
      return;
    }
    if (path == WORD_LIST_CACHE_PATH) {
      serve_word_list_cache(request);
      return;
    }
    if (const auto dictionary = dictionary_file(path)) {
      if (serve_file(request, *dictionary)) return;
    } else {
      asset = find_asset(path);
    }
  }
  if (asset) {
    // The bytes move into the GBytes, which frees them when WebKit is done with them.
    auto* content = new std::string(std::move(asset->bytes));
    const util::GBytesPtr bytes(g_bytes_new_with_free_func(
        content->data(), content->size(),
        [](gpointer text) { delete static_cast<std::string*>(text); }, content));
    respond(request, bytes.get(), std::string(asset->mime_type).c_str(), 200, "OK");
    return;
  }
  static constexpr char NOT_FOUND[] = "Not Found";
  util::GBytesPtr body(g_bytes_new_static(NOT_FOUND, sizeof(NOT_FOUND) - 1));
  respond(request, body.get(), "text/plain", 404, "Not Found");
}

}  // namespace

void register_app_scheme(WebKitWebContext* context) {
  const std::string scheme(APP_SCHEME);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, nullptr, nullptr);
  // Without these the page's module scripts (loaded with `crossorigin`) are refused.
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace imlovar::shell::gtk
