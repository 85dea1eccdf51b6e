#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/document/document_observer.h"
#include "report/objects/companion/trivane_agent.h"

namespace dravex {

class CDravexDoc;

// In the profile: the ProgIDs that a report may start, separated by commas.
inline constexpr std::string_view kCompanionSection = "Companion";
inline constexpr std::string_view kLaunchableKey = "Launchable";
inline constexpr std::string_view kDefaultCompanion = "Trivane.Document";

// The document's side of the companion program: the methods through which the companion puts
// objects on the page and fills them, and the events that it hears.
//
// A report names the program behind each of its companion objects, and opening it starts that
// program. Only the programs that the profile lists are started that way.
class CompanionLink final : private DocumentObserver, private CompanionLauncher {
 public:
  explicit CompanionLink(CDravexDoc& document);
  ~CompanionLink() override;

  CTrivaneAgent& agent() { return agent_; }
  // Until there is one, the objects of a report stay unconnected and nothing can register.
  void SetLauncher(CompanionLauncher* launcher) { launcher_ = launcher; }

  // These return the new object's number, or 0. The first tells the user why.
  std::int16_t RegisterTrivane(const std::string& prog_id, std::int16_t kind);
  std::int16_t RegisterTrivane2(const DispatchRef& object);
  bool UnregisterTrivane(int number);
  bool UpdateTextTrivane(int number, std::string text);
  // The data are not used; the object is only drawn again.
  bool UpdateDataTrivane(int number, int value, std::span<const std::uint8_t> data);
  bool UpdateBitmapTrivane(int number, int width, int height, std::span<const std::uint8_t> data);
  // In page units; 0 when there is no such object.
  std::int32_t GetXSizeTrivane(int number) const;
  std::int32_t GetYSizeTrivane(int number) const;

  // Gives the objects on the page their numbers again, and connects each to its companion.
  void ConnectAll();

  static std::vector<std::string> LaunchablePrograms();

 private:
  std::int16_t AddToPage(std::shared_ptr<CTrivaneDispatch> dispatch, const std::string& prog_id,
                         bool shows_prog_id);

  // DocumentObserver.
  void OnDataOpened() override { agent_.NotifyAll(CompanionEvent::kDataOpened); }
  void OnReportOpened(const Path& /*path*/) override {
    agent_.NotifyAll(CompanionEvent::kReportOpened);
  }
  void OnRangeMoved(int range_index) override {
    agent_.NotifyAll(CompanionEvent::kRangeMoved, range_index);
  }
  void OnScaleMoved(ChannelSpan channels) override {
    agent_.NotifyAll(CompanionEvent::kChannelsMarked, channels.first, channels.last);
  }
  void OnAnalysisComplete() override { agent_.NotifyAll(CompanionEvent::kAnalysisComplete); }
  void OnAnalysisAccepted() override { agent_.NotifyAll(CompanionEvent::kAnalysisAccepted); }
  void OnPageRead() override { ConnectAll(); }

  // CompanionLauncher: the objects' way to the real one, which starts listed programs alone.
  Attachment AttachRunning(const std::string& prog_id) override;
  std::shared_ptr<CTrivaneDispatch> AttachTo(const DispatchRef& object) override;
  std::shared_ptr<CTrivaneDispatch> Launch(const std::string& prog_id) override;
  DispatchRef DocumentReference() const override;

  CDravexDoc& document_;
  CompanionLauncher* launcher_ = nullptr;
  CTrivaneAgent agent_;
};

}  // namespace dravex
