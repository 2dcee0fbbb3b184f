<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of WexaScan's editing dialogs: annotation, colour adjustment, side bar and auto-crop options. -->
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>Dialog_ImageEditor</name>
    <message>
        <source>Dialog_ImageEditor</source>
        <translation>Image edit</translation>
    </message>
    <message>
        <source>Rect</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>rect</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Oval</translation>
    </message>
    <message>
        <source>ellipse</source>
        <translation>Oval</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Straight line</translation>
    </message>
    <message>
        <source>line</source>
        <translation>Straight line</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>arrow</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>Brush</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Mask</translation>
    </message>
    <message>
        <source>mask</source>
        <translation>Mask</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>LineWidth</source>
        <translation>Line width:</translation>
    </message>
    <message>
        <source>1 pix</source>
        <translation>1 Primitive</translation>
    </message>
    <message>
        <source>3 pix</source>
        <translation>3 Primitive</translation>
    </message>
    <message>
        <source>5 pix</source>
        <translation>5 Primitive</translation>
    </message>
    <message>
        <source>8 pix</source>
        <translation>8 Primitive</translation>
    </message>
    <message>
        <source>TextSize</source>
        <translation>Text size:</translation>
    </message>
    <message>
        <source>20</source>
        <translation>20</translation>
    </message>
    <message>
        <source>26</source>
        <translation>26</translation>
    </message>
    <message>
        <source>36</source>
        <translation>36</translation>
    </message>
    <message>
        <source>48</source>
        <translation>48</translation>
    </message>
    <message>
        <source>72</source>
        <translation>72</translation>
    </message>
    <message>
        <source>96</source>
        <translation>96</translation>
    </message>
    <message>
        <source>128</source>
        <translation>128</translation>
    </message>
    <message>
        <source>160</source>
        <translation>160</translation>
    </message>
    <message>
        <source>200</source>
        <translation>200</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Revoke</translation>
    </message>
    <message>
        <source>undo</source>
        <translation>Revoke</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation>Ctrl+Y</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Zoomin</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>zoomin</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>fit</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>0×0×0 {100%?}</translation>
    </message>
    <message>
        <source>Zoomout</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>zoomout</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Dialog_ImgProc_Adjust</name>
    <message>
        <source>Adjust</source>
        <translation>Brightness/ contrast/ gamma</translation>
    </message>
    <message>
        <source>Show preview</source>
        <translation>Show thumbnails</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Before processing</translation>
    </message>
    <message>
        <source>After</source>
        <translation>After processing</translation>
    </message>
    <message>
        <source>Apply to image</source>
        <translation>Apply to image</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>restore default</source>
        <translation>Restore defaults</translation>
    </message>
</context>
<context>
    <name>Dialog_ImgProc_AutoCrop</name>
    <message>
        <source>Dialog</source>
        <translation>Crop/ Deskew/ Remove black box</translation>
    </message>
    <message>
        <source>Auto crop</source>
        <translation>Auto crop</translation>
    </message>
    <message>
        <source>Auto correct skew</source>
        <translation>Skew correction</translation>
    </message>
    <message>
        <source>Fill black frame type</source>
        <translation>Background filling method</translation>
    </message>
    <message>
        <source>Convex polygon</source>
        <translation>Convex polygon</translation>
    </message>
    <message>
        <source>Concave polygon</source>
        <translation>Concave polygon</translation>
    </message>
    <message>
        <source>Auto Color</source>
        <translation>Adaptive document background</translation>
    </message>
    <message>
        <source>Default Color</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Advanced parameters</source>
        <translation>Advanced parameter settings</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Anti background noise</source>
        <translation>Background anti-noise</translation>
    </message>
    <message>
        <source>Edge indent</source>
        <translation>Edge indent</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>Crop/ Deskew/ Remove black frame</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>restore default</source>
        <translation>Restore defaults</translation>
    </message>
</context>
<context>
    <name>GraphicsScene</name>
    <message>
        <source>SongTi</source>
        <translation>Song</translation>
    </message>
</context>
<context>
    <name>Widget_Imgproc_Base</name>
    <message>
        <source>Form</source>
        <translation></translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Gamma correction</source>
        <translation>Gamma correction</translation>
    </message>
</context>
<context>
    <name>Widget_Imgproc_SideBar</name>
    <message>
        <source>Form</source>
        <translation></translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Gamma correction</source>
        <translation>Gamma correction</translation>
    </message>
    <message>
        <source>Enhance Text</source>
        <translation>Enhance text</translation>
    </message>
    <message>
        <source>Restore defaults</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
