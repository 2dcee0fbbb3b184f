<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of the tone-curve and crop-area tools of libWexaTwainUI (vi_VN). -->
<TS version="2.1" language="vi_VN" sourcelanguage="zh_CN">
<context>
    <name>CutPaperTool</name>
    <message>
        <source>自定义扫描区域</source>
        <translation>Vùng quét tùy chỉnh</translation>
    </message>
    <message>
        <source>纸张尺寸：</source>
        <translation>Khổ giấy:</translation>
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
        <translation>DPI (điểm ảnh/inch):</translation>
    </message>
    <message>
        <source>200</source>
        <translation>200</translation>
    </message>
    <message>
        <source>单位：</source>
        <translation>Đơn vị:</translation>
    </message>
    <message>
        <source>毫米（mm）</source>
        <translation>Milimét</translation>
    </message>
    <message>
        <source>英寸（in)</source>
        <translation>Inch</translation>
    </message>
    <message>
        <source>像素（px）</source>
        <translation>Điểm ảnh</translation>
    </message>
    <message>
        <source>初始化选择区域</source>
        <translation>Đặt lại vùng</translation>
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
        <translation>Trục tọa độ</translation>
    </message>
</context>
<context>
    <name>setPicClrTool</name>
    <message>
        <source>自定义色调曲线</source>
        <translation>Đường cong tông màu tùy chỉnh</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Tùy chỉnh</translation>
    </message>
    <message>
        <source>负片（RGB）</source>
        <translation>Âm bản (RGB)</translation>
    </message>
    <message>
        <source>彩色负片（RGB）</source>
        <translation>Âm bản màu (RGB)</translation>
    </message>
    <message>
        <source>较暗（RGB）</source>
        <translation>Tối hơn (RGB)</translation>
    </message>
    <message>
        <source>较亮（RGB）</source>
        <translation>Sáng hơn (RGB)</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>灰</source>
        <translation>Xám</translation>
    </message>
    <message>
        <source>红</source>
        <translation>Đỏ</translation>
    </message>
    <message>
        <source>蓝</source>
        <translation>Xanh lam</translation>
    </message>
    <message>
        <source>绿</source>
        <translation>Xanh lục</translation>
    </message>
    <message>
        <source>初始化</source>
        <translation>Đặt lại</translation>
    </message>
    <message>
        <source>输入：</source>
        <translation>Đầu vào:</translation>
    </message>
    <message>
        <source>输出：</source>
        <translation>Đầu ra:</translation>
    </message>
</context>
</TS>
