#include "pipeline_app.hpp"

#include <nlohmann/json.hpp>

namespace imlovar::platform::ibus::testing {

const std::map<std::string, std::string>& spellings() {
  static const std::map<std::string, std::string> table = {
      {"shahar", "şahar"},    {"o'zbek", "özbek"},   {"choy", "çoy"},     {"Toshkent", "Toşkent"},
      {"g'isht", "ğişt"},     {"qishloq", "qişloq"}, {"yaxshi", "yaxşi"}, {"chiroq", "çiroq"},
      {"ish", "iş"},          {"шаҳар", "şahar"},    {"китоб", "kitob"},  {"ўзбек", "özbek"},
      {"қишлоқ", "qişloq"},   {"ғишт", "ğişt"},      {"яхши", "yaxşi"},   {"чироқ", "çiroq"},
      {"сув", "suv"},         {"нон", "non"},        {"дарё", "daryo"},   {"тоғ", "toğ"},
      {"Тошкент", "Toşkent"}, {"уй", "uy"},        {"choyxona", "çoyxona"}, {"раҳмат", "rahmat"},
      {"o'zbekcha", "özbekça"},
  };
  return table;
}

std::string spelling_of(const std::string& word) {
  const auto found = spellings().find(word);
  return found == spellings().end() ? word : found->second;
}

PipelineApp::PipelineApp(live::Platform& platform, asio::any_io_executor runtime, Answer answer,
                         std::chrono::steady_clock::duration transform_timeout)
    : platform_(platform),
      bridge_(transform_timeout),
      runtime_(std::move(runtime)),
      page_(bridge_, std::move(answer)) {}

bool PipelineApp::emit(std::string_view event, std::string payload_json) {
  if (event != live::TRANSFORM_REQUEST_EVENT) return true;
  const auto payload = nlohmann::json::parse(payload_json);
  ++requests_;
  page_.receive({payload.at("id").get<std::uint64_t>(), payload.at("word").get<std::string>()});
  return true;
}

Pipeline::Pipeline(std::unique_ptr<live::Platform> backend, PipelineApp::Answer answer)
    : platform(std::move(backend)),
      app(std::make_shared<PipelineApp>(*platform, pool.get_executor(), std::move(answer))) {}

Pipeline::~Pipeline() {
  app->live_mode().stop();
  platform->poster().close();
  pool.join();  // word tasks end with their answer or the bridge's time limit
  app.reset();
}

}  // namespace imlovar::platform::ibus::testing
