<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of WexaScan's save, cache and scan-to-folder dialogs. -->
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>Dialog_AquireInto</name>
    <message>
        <source>Batch scanning</source>
        <translation>批量扫描</translation>
    </message>
    <message>
        <source>configuration scheme management</source>
        <translation>配置方案管理</translation>
    </message>
    <message>
        <source>existing configuration scheme</source>
        <translation>已有配置方案</translation>
    </message>
    <message>
        <source>found scheme</source>
        <translation>新建方案</translation>
    </message>
    <message>
        <source>change name</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>delete all configurations</source>
        <translation>删除全部配置</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>目录</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Use subfolder based on current date</source>
        <translation>按当前日期建立子文件夹</translation>
    </message>
    <message>
        <source>Use subfolder based on blank pages</source>
        <translation>按空白页建立子文件夹</translation>
    </message>
    <message>
        <source>Use subfolder based on image color type</source>
        <translation>按图像颜色类型建立子文件夹</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>File name index</source>
        <translation>文件名序号</translation>
    </message>
    <message>
        <source>Start index</source>
        <translation>起始序号</translation>
    </message>
    <message>
        <source>Digit(s)</source>
        <translation>位数</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>e.g. 'Scan001'</source>
        <translation>例如：'Scan001'</translation>
    </message>
    <message>
        <source>Even and odd pages</source>
        <translation>奇数页和偶数页</translation>
    </message>
    <message>
        <source>Odd pages</source>
        <translation>奇数页</translation>
    </message>
    <message>
        <source>Even pages</source>
        <translation>偶数页</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>JPG - JPG / JFIF(*.jpg)</source>
        <translation>JPG - JPG / JFIF(*.jpg)</translation>
    </message>
    <message>
        <source>BMP - Windows Bitmap(*.bmp)</source>
        <translation>BMP - Windows Bitmap(*.bmp)</translation>
    </message>
    <message>
        <source>PNG - Portable Network Graphics(*.png)</source>
        <translation>PNG - Portable Network Graphics(*.png)</translation>
    </message>
    <message>
        <source>PPM - Portable Pixmap(*.ppm)</source>
        <translation>PPM - Portable Pixmap(*.ppm)</translation>
    </message>
    <message>
        <source>PGM - Portable Greymap(*.pgm)</source>
        <translation>PGM - Portable Greymap(*.pgm)</translation>
    </message>
    <message>
        <source>PBM - Portable Bitmap(*.pbm)</source>
        <translation>PBM - Portable Bitmap(*.pbm)</translation>
    </message>
    <message>
        <source>TIF - TIFF Revision 6(*.tif)</source>
        <translation>TIF - TIFF Revision 6(*.tif)</translation>
    </message>
    <message>
        <source>PDF - Portable Document Format(*.pdf)</source>
        <translation>PDF - Portable Document Format(*.pdf)</translation>
    </message>
    <message>
        <source>OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OFD - Open Fixed-layout Document(*.ofd)</translation>
    </message>
    <message>
        <source>GIF - Graphics Interchange Format(*.gif)</source>
        <translation>GIF - Graphics Interchange Format(*.gif)</translation>
    </message>
    <message>
        <source>OCR-&gt;PDF - Portable Document Format(*.pdf)</source>
        <translation>OCR-&gt;PDF - Portable Document Format(*.pdf)</translation>
    </message>
    <message>
        <source>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</translation>
    </message>
    <message>
        <source>Compression option</source>
        <translation>压缩选项</translation>
    </message>
    <message>
        <source>Save as multipages (TIFF/PDF/OFD/GIF)</source>
        <translation>保存为多页文件 (TIFF/PDF/OFD/GIF)</translation>
    </message>
    <message>
        <source>所有页</source>
        <translation>所有页</translation>
    </message>
    <message>
        <source>用户自定义页数</source>
        <translation>用户自定义页数</translation>
    </message>
    <message>
        <source>Ok and Scan</source>
        <translation>确定并扫描</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The configuration scheme already exists</source>
        <translation>该配置方案已存在</translation>
    </message>
    <message>
        <source>This name can not be used for a configuration scheme</source>
        <translation>该名称不能用作配置方案名</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Found scheme</source>
        <translation>新建方案</translation>
    </message>
    <message>
        <source>e.g. '%1%2'</source>
        <translation>例如：'%1%2'</translation>
    </message>
    <message>
        <source>Browse directory</source>
        <translation>浏览目录</translation>
    </message>
    <message>
        <source>default scheme</source>
        <translation>默认配置方案</translation>
    </message>
</context>
<context>
    <name>Dialog_ClrCache</name>
    <message>
        <source>Dialog</source>
        <translation>缓存管理</translation>
    </message>
    <message>
        <source>Cache path:</source>
        <translation>缓存路径：</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Cache occupied space:</source>
        <translation>缓存占用空间：</translation>
    </message>
    <message>
        <source>Number of files:</source>
        <translation>文件数量：</translation>
    </message>
    <message>
        <source>Clear Cache</source>
        <translation>清除缓存</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>A scan is running. Try again when it has finished.</source>
        <translation>正在扫描，请在扫描结束后再试。</translation>
    </message>
    <message>
        <source>Browse directory</source>
        <translation>浏览目录</translation>
    </message>
    <message>
        <source>directory can not be empty</source>
        <translation>目录不能为空</translation>
    </message>
    <message>
        <source>create cachePath failed: </source>
        <translation>创建缓存路径失败：</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>No cached file is available</source>
        <translation>没有可用的缓存文件</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>Main window contains temporary files, clear cache would remove all of them.
 Continue to clear?</source>
        <translation>主窗口包含临时文件，清除缓存将删除所有临时文件。
 是否继续清除？</translation>
    </message>
    <message>
        <source>Cache clear successfully.</source>
        <translation>缓存清除成功。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Cache clear failed or incompletely clear.</source>
        <translation>缓存清除失败或未完全清除。</translation>
    </message>
</context>
<context>
    <name>Dialog_Input</name>
    <message>
        <source>Dialog</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>输入：</source>
        <translation>输入：</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>configuration scheme name change</source>
        <translation>配置方案名称修改</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The content can not be empty</source>
        <translation>内容不能为空</translation>
    </message>
</context>
<context>
    <name>Dialog_SaveAs</name>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Compression Option</source>
        <translation>压缩选项</translation>
    </message>
    <message>
        <source>Use subfolder based on current date</source>
        <translation>按当前日期建立子文件夹</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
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
        <source>A file name cannot contain the character &quot;%1&quot;.</source>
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
    <name>Dialog_WriteSettings</name>
    <message>
        <source>Write Settings</source>
        <translation>保存设置</translation>
    </message>
    <message>
        <source>Compression for black&amp;white picture</source>
        <translation>黑白图像压缩方式</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>CCITT G4</source>
        <translation>CCITT G4</translation>
    </message>
    <message>
        <source>Compression for color picture</source>
        <translation>彩色图像压缩方式</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>质量</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>最佳</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>&amp;Open</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
</context>
</TS>
