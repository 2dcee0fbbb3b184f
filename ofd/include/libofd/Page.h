// One page: its content file location, area, resources and content layers.
#ifndef LIBOFD_PAGE_H
#define LIBOFD_PAGE_H

#include <memory>
#include <string>
#include <vector>

#include "libofd/CT_Layer.h"
#include "libofd/Res.h"
#include "libofd/common.h"

namespace libofd {

// Page boxes; every box is null until set.
class CT_PageArea {
 public:
  ST_Box GetPhysicalBox() const { return m_physical; }
  ST_Box GetApplicationBox() const { return m_application; }
  ST_Box GetContentBox() const { return m_content; }
  ST_Box GetBleedBox() const { return m_bleed; }
  // Each call replaces one box as a whole and leaves the other three alone; nothing here checks
  // that one box lies inside another.
  void SetPhysicalBox(double x, double y, double w, double h) { m_physical = ST_Box(x, y, w, h); }
  void SetApplicationBox(double x, double y, double w, double h) { m_application = ST_Box(x, y, w, h); }
  void SetContentBox(double x, double y, double w, double h) { m_content = ST_Box(x, y, w, h); }
  void SetBleedBox(double x, double y, double w, double h) { m_bleed = ST_Box(x, y, w, h); }

 private:
  // Lets the friend assign the boxes without going through the setters.
  friend class OFDParser;
  ST_Box m_physical, m_application, m_content, m_bleed;
};

class Page : public CT_Base {
 public:
  ST_Loc GetBaseLoc() const { return m_baseLoc; }
  void SetBaseLoc(const std::string& loc) { m_baseLoc = ST_Loc(loc); }
  // Null until SetArea is called, so test it before asking for a box; a non-null area can still
  // hold null boxes.
  std::shared_ptr<CT_PageArea> GetArea() const { return m_area; }
  void SetArea(std::shared_ptr<CT_PageArea> area) { m_area = std::move(area); }
  std::vector<std::shared_ptr<Res>>& GetPageRes() { return m_res; }
  // Locations and loaded resources are separate lists: an entry added here does not appear in
  // GetPageRes.
  std::vector<ST_Loc>& GetPageResLocations() { return m_resLocations; }
  // The layers stay in the order in which they were inserted; their type does not sort them.
  std::vector<std::shared_ptr<CT_Layer>>& GetContent() { return m_content; }

 private:
  ST_Loc m_baseLoc;
  std::shared_ptr<CT_PageArea> m_area;
  std::vector<std::shared_ptr<Res>> m_res;
  std::vector<ST_Loc> m_resLocations;
  std::vector<std::shared_ptr<CT_Layer>> m_content;
};

}  // namespace libofd

#endif
