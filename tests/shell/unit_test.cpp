// The shell's logic without a display: argument decoding, the bridge's message formats, the
// configuration, the embedded page and the default icon.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/assets.hpp"
#include "shell/commands.hpp"
#include "shell/config.hpp"
#include "shell/default_icon.hpp"
#include "shell/dictionaries.hpp"
#include "shell/embedded_page.hpp"
#include "shell/page_bridge.hpp"

namespace imlovar::shell {
namespace {

const std::string ID_ERROR =
    "invalid args `id` for command `submit_transform`: expected an integer from 0 to "
    "18446744073709551615";

// The page may read the five dictionary files and nothing else on disk.
TEST(Dictionaries, OnlyTheListedFilesOfTheOneFolderAreServed) {
  for (const auto name : DICTIONARY_FILE_NAMES) {
    EXPECT_EQ(dictionary_file("/dictionaries/" + std::string(name)),
              std::filesystem::path("/usr/share/hunspell") / name);
  }
  for (const char* path : {"/dictionaries/", "/dictionaries", "/dictionaries/../../etc/passwd",
                           "/dictionaries/en_US.dic/", "/dictionaries//en_US.dic", "/dictionaries/EN_US.dic",
                           "/dictionaries/en_US.dic%00", "/dictionaries/de_DE.dic", "/en_US.dic",
                           "/assets/dictionaries/en_US.dic", "/dictionaries/en_US.dic?x"}) {
    EXPECT_EQ(dictionary_file(path), std::nullopt) << path;
  }
}

// The page's key for its kept word lists: any change to a served dictionary changes it.
TEST(Dictionaries, TheSourcesTextFollowsEachFilesSizeAndTime) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "dictionary-sources";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string none = dictionary_sources(folder);
  EXPECT_EQ(none, "uz_UZ.dic -\nen_US.aff -\nen_US.dic -\nru_RU.aff -\nru_RU.dic -\n");
  std::ofstream(folder / "en_US.dic") << "2\nhello\nworld\n";
  const std::string one = dictionary_sources(folder);
  EXPECT_NE(one, none);
  EXPECT_TRUE(one.starts_with("uz_UZ.dic -\nen_US.aff -\nen_US.dic 14 ")) << one;
  // The same size, a later time: an updated package.
  std::ofstream(folder / "en_US.dic") << "2\nhallo\nworld\n";
  std::filesystem::last_write_time(folder / "en_US.dic",
                                   std::filesystem::last_write_time(folder / "en_US.dic") + std::chrono::seconds(1));
  EXPECT_NE(dictionary_sources(folder), one);
  std::filesystem::create_directory(folder / "ru_RU.aff");  // not a file
  EXPECT_TRUE(dictionary_sources(folder).ends_with("ru_RU.aff -\nru_RU.dic -\n"));
  std::filesystem::remove_all(folder);
}

TEST(Dictionaries, TheKeptWordListsAreReplacedWholeAndOnlyWithinTheLimit) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "word-list-cache";
  std::filesystem::remove_all(folder);
  const auto file = folder / "app" / "word-lists";
  const auto contents = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_TRUE(store_word_list_cache(file, std::string("first\0bytes", 11)));
  EXPECT_EQ(contents(), std::string("first\0bytes", 11));
  EXPECT_EQ(std::filesystem::status(folder / "app").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  ASSERT_TRUE(store_word_list_cache(file, "second"));
  EXPECT_EQ(contents(), "second");
  EXPECT_FALSE(store_word_list_cache(file, std::string(WORD_LIST_CACHE_LIMIT + 1, 'x')));
  EXPECT_EQ(contents(), "second");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "app"), {}), 1);
  // A folder that cannot be made: refused, no crash.
  std::ofstream(folder / "blocked") << "a file";
  EXPECT_FALSE(store_word_list_cache(folder / "blocked" / "word-lists", "bytes"));
  std::filesystem::remove_all(folder);
}

// The forms a page written in JavaScript cannot send, decoded from the call's raw text.
TEST(Decoding, IdsAreWholeUnsignedNumbersWrittenWithoutFractionOrExponent) {
  struct Case {
    const char* message;
    std::variant<std::uint64_t, std::string> expected;
  };
  const std::vector<Case> cases = {
      {R"({"command":"c","args":{"id":0}})", std::uint64_t{0}},
      {R"({"command":"c","args":{"id":9007199254740993}})", std::uint64_t{9007199254740993ULL}},
      {R"({"command":"c","args":{"id":18446744073709551615}})",
       std::uint64_t{18446744073709551615ULL}},
      {R"({"command":"c","args":{"id":18446744073709551616}})", ID_ERROR},
      {R"({"command":"c","args":{"id":1.0}})", ID_ERROR},
      {R"({"command":"c","args":{"id":1e3}})", ID_ERROR},
      {R"({"command":"c","args":{"id":1E3}})", ID_ERROR},
      {R"({"command":"c","args":{"id":-1}})", ID_ERROR},
      {R"({"command":"c","args":{"id":-0}})", ID_ERROR},
      {R"({"command":"c","args":{"id":true}})", ID_ERROR},
  };
  for (const Case& test : cases) {
    auto call = parse_call(test.message);
    ASSERT_TRUE(call) << test.message;
    CommandArgs args("submit_transform", call->args);
    auto id = args.unsigned64("id");
    if (const auto* expected = std::get_if<std::uint64_t>(&test.expected)) {
      ASSERT_TRUE(id.ok()) << test.message;
      EXPECT_EQ(*id, *expected) << test.message;
    } else {
      ASSERT_FALSE(id.ok()) << test.message;
      EXPECT_EQ(id.error(), std::get<std::string>(test.expected));
    }
  }
}

TEST(Decoding, TheTableRunsOnlyKnownCommandsWithObjectArguments) {
  CommandTable table;
  int runs = 0;
  table.add("count",
            [&](const live::AppHandle&, const CommandArgs&) -> CommandResult { return ++runs; });
  auto missing = table.call("missing", nullptr, nlohmann::json::object());
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "command missing not found");
  auto counted = table.call("count", nullptr, nlohmann::json());  // no arguments at all
  ASSERT_TRUE(counted.ok());
  EXPECT_EQ(*counted, 1);
  auto refused = table.call("count", nullptr, nlohmann::json::array());
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(),
            "invalid args for command `count`: expected an object of named arguments");
  EXPECT_EQ(runs, 1);
}

TEST(PageBridge, CallsMustBeObjectsWithACommandName) {
  EXPECT_FALSE(parse_call("not json"));
  EXPECT_FALSE(parse_call("[1]"));
  EXPECT_FALSE(parse_call(R"({"args":{}})"));
  EXPECT_FALSE(parse_call(R"({"command":5})"));
  auto call = parse_call(R"({"command":"window.hide"})");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->command, "window.hide");
  EXPECT_TRUE(call->args.is_null());
}

TEST(PageBridge, RepliesCarryAValueOrAnError) {
  EXPECT_EQ(encode_reply(true), R"({"ok":true})");
  EXPECT_EQ(encode_reply(nlohmann::json()), R"({"ok":null})");
  EXPECT_EQ(encode_reply(util::Error{"no \"way\""}), R"({"error":"no \"way\""})");
}

TEST(PageBridge, TheBridgeScriptNamesItsWindow) {
  EXPECT_NE(bridge_script("main").find(R"(label: "main")"), std::string::npos);
}

TEST(Config, IdentityWindowAndPageOrigin) {
  auto made = make_config();
  ASSERT_TRUE(made.ok()) << made.error();
  const Config& config = *made;
  EXPECT_EQ(config.identity.product_name, "Imlovar");
  EXPECT_EQ(config.identity.version, "0.2.0");
  EXPECT_EQ(config.identity.identifier, "uz.imlovar.desktop");
  ASSERT_EQ(config.windows.size(), 1u);
  const WindowConfig& panel = config.windows.front();
  EXPECT_EQ(panel.label, "main");
  EXPECT_EQ(panel.page, "index.html");
  EXPECT_EQ(panel.title, "Imlovar");
  EXPECT_EQ(panel.width, 420);
  EXPECT_EQ(panel.height, 200);
  EXPECT_TRUE(panel.centered);
  EXPECT_FALSE(panel.visible);
  EXPECT_FALSE(panel.decorations);
  EXPECT_FALSE(panel.resizable);
  EXPECT_TRUE(panel.always_on_top);
  EXPECT_TRUE(panel.skip_taskbar);
  EXPECT_EQ(config.page_origin, "imlovar-app://localhost");
  for (const Permission& permission : config.permissions) {
    EXPECT_EQ(permission.window_label, "main");
    EXPECT_NE(permission.operation, "window.close");
  }
}

TEST(Config, VersionsAndOrigins) {
  for (const char* good : {"0.2.0", "1.10.3", "1.0.0-rc.1", "1.0.0+build.5"}) {
    EXPECT_TRUE(is_semantic_version(good)) << good;
  }
  for (const char* bad : {"0.2", "01.2.3", "1.2.3.4", "", "v1.2.3"}) {
    EXPECT_FALSE(is_semantic_version(bad)) << bad;
  }
  EXPECT_EQ(origin_of("http://localhost:1420/"), "http://localhost:1420");
  EXPECT_EQ(origin_of("imlovar-app://localhost/assets/x.js"), "imlovar-app://localhost");
  EXPECT_EQ(origin_of("about:blank"), "");
  EXPECT_EQ(origin_of("not a url"), "");
}

std::string read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Assets, EveryFileOfTheBuiltPageIsEmbeddedAndServedWithItsType) {
  const std::filesystem::path dist = IMLOVAR_WEB_DIST;
  std::vector<std::string> expected;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dist)) {
    if (entry.is_regular_file())
      expected.push_back("/" + std::filesystem::relative(entry.path(), dist).generic_string());
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(embedded_page().size(), expected.size()) << "files that are not in the built page";
  for (const std::string& path : expected) {
    auto asset = find_asset(path);
    ASSERT_TRUE(asset) << path;
    EXPECT_EQ(asset->bytes, read(dist / path.substr(1))) << path;
    if (path.ends_with(".js")) {
      EXPECT_EQ(asset->mime_type, "text/javascript");
    } else if (path.ends_with(".html")) {
      EXPECT_EQ(asset->mime_type, "text/html");
    } else if (path.ends_with(".css")) {
      EXPECT_EQ(asset->mime_type, "text/css");
    }
  }
  for (const char* unknown : {"/", "/missing.js", "index.html", "/assets", "/../index.html"}) {
    EXPECT_FALSE(find_asset(unknown)) << unknown;
  }
}

TEST(DefaultIcon, IsTheOpaque32By32PixelsOfTheFirstBundleIcon) {
  auto rgba = default_icon_rgba();
  ASSERT_EQ(rgba.size(), 4096u);
  for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4) ASSERT_EQ(rgba[alpha], 255) << alpha;
  GdkPixbuf* png = gdk_pixbuf_new_from_file(IMLOVAR_ICONS_DIR "/32x32.png", nullptr);
  ASSERT_NE(png, nullptr);
  ASSERT_EQ(gdk_pixbuf_get_n_channels(png), 4);
  const guchar* pixels = gdk_pixbuf_read_pixels(png);
  for (int y = 0; y < 32; ++y) {
    EXPECT_EQ(0,
              std::memcmp(pixels + y * gdk_pixbuf_get_rowstride(png), rgba.data() + y * 128, 128))
        << y;
  }
  g_object_unref(png);
  // Near-black background, light lettering somewhere across the middle.
  EXPECT_LT(rgba[0], 40);
  bool light = false;
  for (std::size_t pixel = 12 * 32; pixel < 20 * 32; ++pixel)
    light = light || rgba[pixel * 4] > 150;
  EXPECT_TRUE(light);
  for (const char* icon : {"32x32.png", "128x128.png", "128x128@2x.png", "icon.icns", "icon.ico"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(IMLOVAR_ICONS_DIR) / icon))
        << icon;
  }
}

}  // namespace
}  // namespace imlovar::shell
