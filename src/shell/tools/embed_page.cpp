// Build tool: compresses every file of the built page with Brotli and writes a C++ source that
// holds the compressed bytes and the table of files (path, MIME type, bytes), for every shell.
//   embed_page <dist-folder> <output.cpp>
#include <brotli/encode.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::optional<std::string> read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Leaves the file untouched when it already holds `bytes`, so nothing downstream rebuilds.
bool write_if_different(const fs::path& file, const std::string& bytes) {
  if (read_file(file) == bytes) return true;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::optional<std::string> brotli(const std::string& input) {
  std::string output(BrotliEncoderMaxCompressedSize(input.size()), '\0');
  size_t size = output.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             input.size(), reinterpret_cast<const uint8_t*>(input.data()), &size,
                             reinterpret_cast<uint8_t*>(output.data()))) {
    return std::nullopt;
  }
  output.resize(size);
  return output;
}

// The type a file is served with, by its extension.
std::string_view mime_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> TYPES{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".webp", "image/webp"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain"},
      {".map", "application/json"},
  }};
  for (const auto& [extension, type] : TYPES) {
    if (path.ends_with(extension)) return type;
  }
  return "application/octet-stream";
}

// A C++ string literal: printable ASCII as it is, everything else as an octal escape.
std::string literal(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || c == '?') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7f) {
      out += c;
    } else {
      const char escape[] = {'\\', char('0' + (byte >> 6)), char('0' + ((byte >> 3) & 7)),
                             char('0' + (byte & 7)), '\0'};
      out += escape;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: embed_page <dist-folder> <output.cpp>\n";
    return 2;
  }
  const fs::path dist = argv[1];
  const fs::path output = argv[2];
  std::error_code error;
  if (!fs::is_regular_file(dist / "index.html", error)) {
    std::cerr << "error: the built page is missing (" << (dist / "index.html").string()
              << "); build it first: cd web && npm run build\n";
    return 1;
  }

  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), dist).generic_string());
  }
  std::sort(files.begin(), files.end());

  std::ostringstream data;
  std::ostringstream table;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    auto bytes = read_file(dist / file);
    auto compressed = bytes ? brotli(*bytes) : std::nullopt;
    if (!compressed) {
      std::cerr << "error: cannot embed " << (dist / file).string() << "\n";
      return 1;
    }
    data << "constexpr unsigned char FILE_" << i << "[] = {";
    for (std::size_t b = 0; b < compressed->size(); ++b) {
      data << (b % 24 == 0 ? "\n    " : "") << int(static_cast<unsigned char>((*compressed)[b]))
           << ',';
    }
    data << "\n};\n";
    table << "    {" << literal("/" + file) << ", " << literal(mime_type_for(file)) << ", FILE_"
          << i << "},\n";
  }

  std::ostringstream source;
  source << "// Generated from the built page by embed_page; do not edit.\n"
            "#include \"shell/embedded_page.hpp\"\n\n"
            "namespace imlovar::shell {\nnamespace {\n\n"
         << data.str() << "\nconstexpr EmbeddedFile FILES[] = {\n"
         << table.str()
         << "};\n\n}  // namespace\n\n"
            "std::span<const EmbeddedFile> embedded_page() { return FILES; }\n\n"
            "}  // namespace imlovar::shell\n";
  if (!write_if_different(output, source.str())) {
    std::cerr << "error: cannot write " << output.string() << "\n";
    return 1;
  }
  return 0;
}
