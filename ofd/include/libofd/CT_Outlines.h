// Outlines (the bookmark tree of a document), their actions and destinations.
#ifndef LIBOFD_CT_OUTLINES_H
#define LIBOFD_CT_OUTLINES_H

#include <memory>
#include <string>
#include <vector>

#include "libofd/common.h"

namespace libofd {

// A destination: page and view. Types "XYZ", "Fit", "FitH", "FitV", "FitR".
class CT_Dest {
 public:
  std::string GetType() const { return m_type; }
  void SetType(const std::string& type);  // InvalidValueException for any other text
  ST_RefID GetPageId() const { return m_pageId; }
  void SetPageId(ST_RefID page) { m_pageId = page; }
  double GetLeft() const { return m_left; }
  void SetLeft(double v) { m_left = v; }
  double GetRight() const { return m_right; }
  void SetRight(double v) { m_right = v; }
  double GetTop() const { return m_top; }
  void SetTop(double v) { m_top = v; }
  double GetBottom() const { return m_bottom; }
  void SetBottom(double v) { m_bottom = v; }
  double GetZoom() const;  // the stored zoom limited to 0..64
  void SetZoom(double v) { m_zoom = v; }

 private:
  std::string m_type;
  ST_RefID m_pageId;
  double m_left = 0, m_right = 0, m_top = 0, m_bottom = 0, m_zoom = 0;
};

// Acts are told apart by nothing: the goto act is the only kind, reached by a static cast.
class CT_Action_Act_Base {};

class CT_Action_Act_Goto : public CT_Action_Act_Base {
 public:
  CT_Dest Dest;
  std::string Bookmark;  // when not empty, the jump goes to this bookmark instead of Dest
};

class CT_Region {};
class CT_Region_Area_Act_Base {};

class CT_Region_Area {
 public:
  CT_Region_Area() = default;
  explicit CT_Region_Area(const ST_Pos& start) : m_start(start) {}
  ST_Pos GetStartPoint() const { return m_start; }
  std::vector<std::shared_ptr<CT_Region_Area_Act_Base>>& GetActs() { return m_acts; }

 private:
  ST_Pos m_start;
  std::vector<std::shared_ptr<CT_Region_Area_Act_Base>> m_acts;
};

// Events "DO", "PO", "CLICK"; not checked.
class CT_Action {
 public:
  CT_Action() = default;
  explicit CT_Action(std::string& event) : m_event(event) {}
  std::string GetEvent() const { return m_event; }
  void SetEvent(const std::string& event) { m_event = event; }
  std::shared_ptr<CT_Region> GetRegion() const { return m_region; }
  void SetRegion(std::shared_ptr<CT_Region> region) { m_region = std::move(region); }
  std::shared_ptr<CT_Action_Act_Base> GetAct() const { return m_act; }
  void SetAct(std::shared_ptr<CT_Action_Act_Base> act) { m_act = std::move(act); }

 private:
  std::string m_event;
  std::shared_ptr<CT_Region> m_region;
  std::shared_ptr<CT_Action_Act_Base> m_act;
};

class CT_OutlineElem {
 public:
  CT_OutlineElem() = default;
  explicit CT_OutlineElem(std::string& title) : m_title(title) {}
  std::string GetTitle() const { return m_title; }
  void SetTitle(const std::string& title) { m_title = title; }
  bool GetExpanded() const { return m_expanded; }
  void SetExpanded(bool v) { m_expanded = v; }
  std::vector<std::shared_ptr<CT_OutlineElem>>& GetOutlineElem() { return m_children; }
  std::vector<std::shared_ptr<CT_Action>>& GetActions() { return m_actions; }

 private:
  std::string m_title;
  bool m_expanded = true;
  std::vector<std::shared_ptr<CT_OutlineElem>> m_children;
  std::vector<std::shared_ptr<CT_Action>> m_actions;
};

class CT_Outlines {
 public:
  std::vector<std::shared_ptr<CT_OutlineElem>>& GetOutlineElem() { return m_entries; }

 private:
  std::vector<std::shared_ptr<CT_OutlineElem>> m_entries;
};

}  // namespace libofd

#endif
