<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Dialog_Export</name>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Page Range</source>
        <translation>页面范围</translation>
    </message>
    <message>
        <source>Nominate Pages(example:1,3,6 or 3-6)</source>
        <translation>指定页码(例如:1,3,6 或 3-6)</translation>
    </message>
    <message>
        <source>Chosen Pages</source>
        <translation>选中页</translation>
    </message>
    <message>
        <source>All Pages</source>
        <translation>全部页</translation>
    </message>
    <message>
        <source>Page:</source>
        <translation>页码:</translation>
    </message>
    <message>
        <source>Save as multipages (TIFF/PDF/OFD/GIF/RTF)</source>
        <translation>保存为多页文件 (TIFF/PDF/OFD/GIF/RTF)</translation>
    </message>
    <message>
        <source>Ocr type:</source>
        <translation>识别类型:</translation>
    </message>
    <message>
        <source>Compression Option</source>
        <translation>压缩选项</translation>
    </message>
    <message>
        <source>Input is not valid.
Page range will be 'Chosen Pages'.</source>
        <translation>输入无效。
页面范围将为“选中页”。</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>The file already exists. Do you want to overwrite it?</source>
        <translation>文件已存在，是否覆盖？</translation>
    </message>
    <message>
        <source>A file name cannot contain the character "%1".</source>
        <translation>文件名不能包含字符“%1”。</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>文件夹 %1 不存在。</translation>
    </message>
    <message>
        <source>JPG - JPEG / JFIF(*.jpg)</source>
        <translation>JPG - JPEG/JFIF 图像(*.jpg)</translation>
    </message>
    <message>
        <source>BMP - Windows Bitmap(*.bmp)</source>
        <translation>BMP - Windows 位图(*.bmp)</translation>
    </message>
    <message>
        <source>PNG - Portable Network Graphics(*.png)</source>
        <translation>PNG - 便携式网络图形(*.png)</translation>
    </message>
    <message>
        <source>PPM - Portable PixMap(*.ppm)</source>
        <translation>PPM - 便携式像素图(*.ppm)</translation>
    </message>
    <message>
        <source>PGM - Portable GreyMap(*.pgm)</source>
        <translation>PGM - 便携式灰度图(*.pgm)</translation>
    </message>
    <message>
        <source>PBM - Portable BitMap(*.pbm)</source>
        <translation>PBM - 便携式位图(*.pbm)</translation>
    </message>
    <message>
        <source>TIF - TIFF Revision 6(*.tif)</source>
        <translation>TIF - TIFF 第 6 版(*.tif)</translation>
    </message>
    <message>
        <source>PDF - Portable Document Format(*.pdf)</source>
        <translation>PDF - 便携式文档格式(*.pdf)</translation>
    </message>
    <message>
        <source>OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OFD - 开放版式文档(*.ofd)</translation>
    </message>
    <message>
        <source>GIF - Graphics Interchange Format(*.gif)</source>
        <translation>GIF - 图形交换格式(*.gif)</translation>
    </message>
    <message>
        <source>OCR-&gt;PDF - Portable Document Format(*.pdf)</source>
        <translation>OCR-&gt;PDF - 便携式文档格式，含识别文字(*.pdf)</translation>
    </message>
    <message>
        <source>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OCR-&gt;OFD - 开放版式文档，含识别文字(*.ofd)</translation>
    </message>
    <message>
        <source>OCR-&gt;RTF - Rich Text Format(*.rtf)</source>
        <translation>OCR-&gt;RTF - RTF 富文本格式(*.rtf)</translation>
    </message>
</context>
<context>
    <name>Dialog_ExportImageFile</name>
    <message>
        <source>Dialog</source>
        <translation>导出进度</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>停止导出</translation>
    </message>
    <message>
        <source>export succeed</source>
        <translation>导出完成</translation>
    </message>
    <message>
        <source>export failed: </source>
        <translation>导出失败：</translation>
    </message>
    <message>
        <source>a file to write is one of the pages exported</source>
        <translation>要写入的文件是正在导出的页面之一</translation>
    </message>
    <message>
        <source>the file name is too long</source>
        <translation>文件名过长</translation>
    </message>
    <message>
        <source>tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message numerus="yes">
        <source>%n of the files to export already exist. Do you want to overwrite them?</source>
        <translation>
            <numerusform>%n 个要导出的文件已存在，是否覆盖？</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 files in %2</source>
        <translation>%2 中的 %1 个文件</translation>
    </message>
    <message>
        <source>The text of these pages could not be recognised; they are in the document without text: %1</source>
        <translation>这些页面的文字未能识别，已作为无文字的页面保存在文档中：%1</translation>
    </message>
</context>
<context>
    <name>Dialog_InsertIndex</name>
    <message>
        <source>Insert index selection</source>
        <translation>插入位置选择</translation>
    </message>
    <message>
        <source>Insert location</source>
        <translation>插入位置</translation>
    </message>
    <message>
        <source>Before first page</source>
        <translation>第一页之前</translation>
    </message>
    <message>
        <source>Before current page</source>
        <translation>当前页之前</translation>
    </message>
    <message>
        <source>After current page</source>
        <translation>当前页之后</translation>
    </message>
    <message>
        <source>After last page</source>
        <translation>最后一页之后</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>Dialog_OpenImageIndex</name>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Open Page</source>
        <translation>跳转到</translation>
    </message>
    <message>
        <source>pageIndex:</source>
        <translation>页码:</translation>
    </message>
</context>
<context>
    <name>Dialog_MultiRotate</name>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Multiple rotation</source>
        <translation>批量旋转</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>90°</source>
        <translation>向右旋转 90°</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>旋转 180°</translation>
    </message>
    <message>
        <source>-90°</source>
        <translation>向左旋转 90°</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>页面</translation>
    </message>
    <message>
        <source>Current page</source>
        <translation>当前页</translation>
    </message>
    <message>
        <source>Selected pages</source>
        <translation>选中页</translation>
    </message>
    <message>
        <source>All odd pages</source>
        <translation>所有奇数页</translation>
    </message>
    <message>
        <source>All even pages</source>
        <translation>所有偶数页</translation>
    </message>
    <message>
        <source>All pages</source>
        <translation>全部页</translation>
    </message>
    <message>
        <source>Attentions:
This operation will NOT rotate the files that may contain multiple pages, such as .pdf, .tif, etc.</source>
        <translation>注意：
此操作不会旋转可能包含多页的文件，例如 .pdf、.tif 等。</translation>
    </message>
</context>
<context>
    <name>Dialog_MoveTo</name>
    <message>
        <source>move to</source>
        <translation>移动到</translation>
    </message>
    <message>
        <source>target index: </source>
        <translation>目标位置：</translation>
    </message>
</context>
<context>
    <name>Dialog_MultiRotateImageFile</name>
    <message>
        <source>Dialog</source>
        <translation>批量旋转进度</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>停止批量旋转</translation>
    </message>
    <message>
        <source>operation success</source>
        <translation>操作成功</translation>
    </message>
    <message>
        <source>multirotate operation failed: </source>
        <translation>批量旋转失败：</translation>
    </message>
    <message>
        <source>tip</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>Dialog_ImageInfo</name>
    <message>
        <source>Image information</source>
        <translation>图像信息</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>图像</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>File name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>File path</source>
        <translation>文件路径</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>文件大小</translation>
    </message>
    <message>
        <source>Creation date/time</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>Modified date/time</source>
        <translation>修改时间</translation>
    </message>
    <message>
        <source>Accessed date/time</source>
        <translation>访问时间</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>depth</source>
        <translation>位深</translation>
    </message>
    <message>
        <source>Color model</source>
        <translation>颜色模式</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Print size</source>
        <translation>打印尺寸</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>帧</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰度</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>Not supported</source>
        <translation>不支持</translation>
    </message>
</context>
<context>
    <name>FileReplace</name>
    <message>
        <source>The disk holding %1 is full: the file did not fit (%2 MB free).</source>
        <translation>%1 所在的磁盘已满：文件写不下（剩余 %2 MB）。</translation>
    </message>
</context>
</TS>
