// Saving a page: through the image-file library, or as a recognised document through the OCR manager.
#include "ZtImgFmt.h"
#include "ZtImgProc.h"
#include "mainwindow/mainwindow.h"

ZtResult MainWindow::saveImage(ZtImage image, const ZtImgFmtSaveInfo* info, bool ocr, const char* fileName) {
  if (!ocr) return ZtImgFmt_SaveImage(image, 0, info, fileName);
  ZtImgProcOCRMgr__* manager = nullptr;
  const ZtResult created = ZtImgProc_CreateOCRMgr(0, &manager);
  if (created != ZTBASE_ERR_OK) return created;
  const ZtResult result = ZtImgProc_ImageOCRToFile(manager, image, 0, fileName);
  ZtImgProc_DestroyOCRMgr(manager);
  return result;
}

void MainWindow::on_act_save_triggered() {}

void MainWindow::on_act_open_triggered() {}
