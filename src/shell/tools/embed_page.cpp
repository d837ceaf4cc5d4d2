// Build tool: compresses every file of the built page with Brotli into a staging folder and
// writes the GResource description that lists them.
//   embed_page <dist-folder> <staging-folder> <resource-prefix>
#include <brotli/encode.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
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

std::string xml_escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: embed_page <dist-folder> <staging-folder> <resource-prefix>\n";
    return 2;
  }
  const fs::path dist = argv[1];
  const fs::path staging = argv[2];
  const std::string prefix = argv[3];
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

  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n  <gresource prefix=\""
      << xml_escape(prefix) << "\">\n";
  for (const std::string& file : files) {
    auto bytes = read_file(dist / file);
    auto compressed = bytes ? brotli(*bytes) : std::nullopt;
    if (!compressed || !write_if_different(staging / "files" / file, *compressed)) {
      std::cerr << "error: cannot embed " << (dist / file).string() << "\n";
      return 1;
    }
    xml << "    <file alias=\"" << xml_escape(file) << "\">files/" << xml_escape(file) << "</file>\n";
  }
  xml << "  </gresource>\n</gresources>\n";
  if (!write_if_different(staging / "page.gresource.xml", xml.str())) {
    std::cerr << "error: cannot write " << (staging / "page.gresource.xml").string() << "\n";
    return 1;
  }
  return 0;
}
