<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of the tone-curve and crop-area tools of libWexaTwainUI (en_US). -->
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>CutPaperTool</name>
    <message>
        <source>自定义扫描区域</source>
        <translation>Custom Scan Area</translation>
    </message>
    <message>
        <source>纸张尺寸：</source>
        <translation>Paper size:</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>(210*297)</source>
        <translation>(210*297)</translation>
    </message>
    <message>
        <source>DPI(像素/英寸)：</source>
        <translation>DPI (pixels/inch):</translation>
    </message>
    <message>
        <source>200</source>
        <translation>200</translation>
    </message>
    <message>
        <source>单位：</source>
        <translation>Unit:</translation>
    </message>
    <message>
        <source>毫米（mm）</source>
        <translation>Millimeters</translation>
    </message>
    <message>
        <source>英寸（in)</source>
        <translation>Inches</translation>
    </message>
    <message>
        <source>像素（px）</source>
        <translation>Pixels</translation>
    </message>
    <message>
        <source>初始化选择区域</source>
        <translation>Reset Selection</translation>
    </message>
    <message>
        <source>x:</source>
        <translation>x:</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>y:</source>
        <translation>y:</translation>
    </message>
    <message>
        <source>w:</source>
        <translation>w:</translation>
    </message>
    <message>
        <source>h:</source>
        <translation>h:</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>zuobiaozhou</source>
        <translation>Axes</translation>
    </message>
</context>
<context>
    <name>setPicClrTool</name>
    <message>
        <source>自定义色调曲线</source>
        <translation>Custom Tone Curve</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>负片（RGB）</source>
        <translation>Negative (RGB)</translation>
    </message>
    <message>
        <source>彩色负片（RGB）</source>
        <translation>Color Negative (RGB)</translation>
    </message>
    <message>
        <source>较暗（RGB）</source>
        <translation>Darker (RGB)</translation>
    </message>
    <message>
        <source>较亮（RGB）</source>
        <translation>Lighter (RGB)</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>灰</source>
        <translation>Gray</translation>
    </message>
    <message>
        <source>红</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>蓝</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>绿</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>初始化</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>输入：</source>
        <translation>Input:</translation>
    </message>
    <message>
        <source>输出：</source>
        <translation>Output:</translation>
    </message>
</context>
</TS>
