// An older block class without the rectangle field, to show how the bridge answers such a class.
package com.marvek.ocrsdk;

public class OCRLayoutBlockInfo {
    public int nImageBackground;
    public int nLayoutType;
    public int nTextType;

    public OCRLayoutBlockInfo() {}

    public OCRLayoutBlockInfo(TOCRRECT rect, int layoutType, int textType, int imageBackground) {
        this.nLayoutType = layoutType;
        this.nTextType = textType;
        this.nImageBackground = imageBackground;
    }
}
