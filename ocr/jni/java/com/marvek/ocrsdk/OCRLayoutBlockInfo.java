// Layout block that SDKInterface.MVOCR_RecognizeImgBlock recognises: its rectangle and kinds.
package com.marvek.ocrsdk;

public class OCRLayoutBlockInfo {
    public int nImageBackground;
    public int nLayoutType;
    public int nTextType;
    public TOCRRECT iRect;

    public OCRLayoutBlockInfo() {}

    public OCRLayoutBlockInfo(TOCRRECT rect, int layoutType, int textType, int imageBackground) {
        this.iRect = rect;
        this.nLayoutType = layoutType;
        this.nTextType = textType;
        this.nImageBackground = imageBackground;
    }
}
