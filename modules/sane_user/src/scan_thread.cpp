// The scan thread: sheet after sheet through sane_start and sane_read, pages to the image callback,
// double-fed sheets, and the progress notifications of the window.
#include "ZtSaneImpl.h"
#include "frame_reader.h"

namespace {

// Where the scan stands within the current sheet, for the double-feed rules.
struct SheetState {
  int status = SANE_STATUS_GOOD;  // what sane_start answered for the current sheet
  bool keptAbnormal = false;              // a double-fed page was kept and no sheet came well since
  ZtUInt lastAnswer = 0;                  // the image callback's answer to the last abnormal page
  int sheetPos = 0;                       // pages of a kept double-fed sheet handed over so far
};

// The answer to a normal page: only "discard and stop" means anything, every other answer is ignored.
ZtUInt StopAnswer(ZtUInt answer) { return answer == ZTSANE_IMAGE_DISCARD ? answer : 0; }

}  // namespace

void ZtSaneDeviceImpl::ThreadFunc(ZtThread__* thread, ZtPointer device) {
  static_cast<ZtSaneDeviceImpl*>(device)->RunScan();
}

void ZtSaneDeviceImpl::Notify(int event, void* data, int status) {
  if (m_notifyFunc) m_notifyFunc(event, data, status);
}

void ZtSaneDeviceImpl::NotifyEnd(int status) {
  m_endStatus.store(status);
  // A fault names its sheet, which may be one the window was not told of (refused at its feed).
  if (status != SANE_STATUS_GOOD) Notify(11, nullptr, m_endSheet.load());
  if (status == SANE_STATUS_GOOD) {
    Notify(12, nullptr, 0);
    return;
  }
  const char* text = Api().sane_strstatus_api(static_cast<SANE_Status>(status));
  Notify(12, const_cast<char*>(text), status);
}

void ZtSaneDeviceImpl::RunScan() {
  const SANEAPI& api = Api();
  if (m_eventFunc) m_eventFunc(this, ZTSANE_EVENT_SCANWORKING, m_eventParam);
  Notify(8, nullptr, 0);

  bool fold = false;
  bool single = false;
  ZtUInt handling = 0;
  GetIsFold(&fold);
  GetIsSingle(&single);
  GetDoubleImgStatus(&handling);
  const int perSheet = GetfinalImgCount(fold, single);
  const bool checkDoubleFeed = handling == ZTSANE_DOUBLEFEED_CHECK;
  // A cancel waits for the rest of the sheet in the paper path: its pages are read, the sheets behind
  // it stay in the feeder.
  const int framesPerSheet = perSheet > 0 ? perSheet : (single || fold ? 1 : 2);
  int framesOfSheet = 0;
  m_endSheet.store(1);
  m_endStatus.store(SANE_STATUS_GOOD);

  int status = api.sane_start_api(m_devHandle);
  if (status != SANE_STATUS_GOOD && !(status == ztsane::kDoubleFeedStatus && checkDoubleFeed)) {
    NotifyEnd(status);
    return;
  }
  if (m_stopThread.load()) return;
  Notify(11, nullptr, 1);
  SheetState sheet;
  sheet.status = status;
  // One buffer for the frames of the scan; each page is read into it and wrapped in place.
  ztsane::Frame frame;

  for (;;) {
    SANE_Parameters params{};
    status = api.sane_get_parameters_api(m_devHandle, &params);
    if (status != SANE_STATUS_GOOD && status != ztsane::kDoubleFeedStatus) {
      NotifyEnd(status);
      return;
    }
    ztsane::FrameLayout layout;
    status = ztsane::DescribeFrame(params, &layout);
    if (status != SANE_STATUS_GOOD) {
      NotifyEnd(status);
      return;
    }
    status = ztsane::ReadFrame(api, m_devHandle, params, &frame);
    if (status == SANE_STATUS_EOF) {
      // The frame ended before it began: the feeder is done, or the user cancelled.
      NotifyEnd(m_cancelScan.load() ? SANE_STATUS_CANCELLED : SANE_STATUS_GOOD);
      return;
    }
    if (status != SANE_STATUS_GOOD) {
      NotifyEnd(status);
      return;
    }
    Notify(10, nullptr, 0);

    ZtImage image = nullptr;
    ztsane::PixelBuffer narrowed;
    if (m_imageFunc && ztsane::WrapFrame(frame, layout, &narrowed, &image) == ZTBASE_ERR_OK) {
      if (m_dpi > 0) ZtBase_SetImageDpi(image, static_cast<ZtUInt>(m_dpi), static_cast<ZtUInt>(m_dpi));
      const bool doubleFed = sheet.status == ztsane::kDoubleFeedStatus;
      // A normal page answered with "discard and stop" (the receiver cannot store it, its disk is full)
      // ends the scan at once, so that the sheets not yet fed stay in the feeder.
      if (sheet.lastAnswer != 0) {
        // The page after a kept abnormal one belongs to the same sheet: no second question.
        sheet.lastAnswer = StopAnswer(m_imageFunc(this, image, ZTSANE_IMAGETYPE_NORMAL, m_imageParam));
        if (doubleFed && checkDoubleFeed && perSheet > 0) ++sheet.sheetPos;
      } else if (!doubleFed) {
        sheet.lastAnswer = StopAnswer(m_imageFunc(this, image, ZTSANE_IMAGETYPE_NORMAL, m_imageParam));
      } else if (sheet.sheetPos != 0) {
        sheet.lastAnswer = StopAnswer(m_imageFunc(this, image, ZTSANE_IMAGETYPE_NORMAL, m_imageParam));
        if (perSheet > 0) ++sheet.sheetPos;
      } else {
        ZtUInt answer = m_imageFunc(this, image, ZTSANE_IMAGETYPE_ABNORMAL, m_imageParam);
        if (answer == ZTSANE_IMAGE_RESERVE) {
          sheet.keptAbnormal = true;
          sheet.sheetPos = perSheet > 0 ? 1 : 0;
          sheet.lastAnswer = single || fold ? 0 : ZTSANE_IMAGE_RESERVE;
        } else {
          sheet.lastAnswer = answer;
        }
      }
      ZtBase_DestroyImage(image);
    }
    narrowed.reset();

    if (sheet.status == ztsane::kDoubleFeedStatus && checkDoubleFeed && sheet.sheetPos == perSheet)
      sheet.sheetPos = 0;
    if (sheet.lastAnswer == ZTSANE_IMAGE_DISCARD) {
      api.sane_cancel_api(m_devHandle);
      NotifyEnd(SANE_STATUS_GOOD);
      return;
    }
    ++framesOfSheet;
    if (m_cancelScan.load()) {
      if (m_stopThread.load()) return;
      if (framesOfSheet >= framesPerSheet) {
        api.sane_cancel_api(m_devHandle);
        NotifyEnd(SANE_STATUS_CANCELLED);
        return;
      }
    }
    if (framesOfSheet >= framesPerSheet) {
      framesOfSheet = 0;
      m_endSheet.fetch_add(1);
    }

    const int previous = sheet.status;
    status = api.sane_start_api(m_devHandle);
    if (previous != SANE_STATUS_GOOD && status == SANE_STATUS_NO_DOCS) status = api.sane_start_api(m_devHandle);
    if (status == SANE_STATUS_NO_DOCS) {
      if (m_cancelScan.load()) {
        NotifyEnd(SANE_STATUS_CANCELLED);
      } else {
        // The feeder ran empty before this sheet: the scan ended on the last sheet read.
        if (framesOfSheet == 0) m_endSheet.fetch_sub(1);
        NotifyEnd(sheet.keptAbnormal ? SANE_STATUS_NO_DOCS : SANE_STATUS_GOOD);
      }
      return;
    }
    if (status == SANE_STATUS_GOOD) {
      sheet.keptAbnormal = false;
      sheet.lastAnswer = 0;
    } else if (!(status == ztsane::kDoubleFeedStatus && checkDoubleFeed)) {
      // Only discarding refuses the double-fed sheet at its feed; the other handlings hand the pair over
      // and report it at the start after it.
      if (status == ztsane::kDoubleFeedStatus && framesOfSheet == 0 && !DiscardsDoubleFeeds())
        m_endSheet.fetch_sub(1);
      NotifyEnd(status);
      return;
    }
    // The window names the sheet in what it reports.
    if (framesOfSheet == 0) Notify(11, nullptr, m_endSheet.load());
    sheet.status = status;
    if (m_stopThread.load()) return;
  }
}
