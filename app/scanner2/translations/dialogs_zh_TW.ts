<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of WexaScan's save, cache and scan-to-folder dialogs. -->
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>Dialog_AquireInto</name>
    <message>
        <source>Batch scanning</source>
        <translation>批次掃描</translation>
    </message>
    <message>
        <source>configuration scheme management</source>
        <translation>設定方案管理</translation>
    </message>
    <message>
        <source>existing configuration scheme</source>
        <translation>現有設定方案</translation>
    </message>
    <message>
        <source>found scheme</source>
        <translation>新建方案</translation>
    </message>
    <message>
        <source>change name</source>
        <translation>重新命名</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>delete all configurations</source>
        <translation>刪除全部設定</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>還原預設值</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>目錄</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Use subfolder based on current date</source>
        <translation>依目前日期建立子資料夾</translation>
    </message>
    <message>
        <source>Use subfolder based on blank pages</source>
        <translation>依空白頁建立子資料夾</translation>
    </message>
    <message>
        <source>Use subfolder based on image color type</source>
        <translation>依影像色彩類型建立子資料夾</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>檔案名稱</translation>
    </message>
    <message>
        <source>File name index</source>
        <translation>檔名序號</translation>
    </message>
    <message>
        <source>Start index</source>
        <translation>起始序號</translation>
    </message>
    <message>
        <source>Digit(s)</source>
        <translation>位數</translation>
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
        <translation>奇數頁和偶數頁</translation>
    </message>
    <message>
        <source>Odd pages</source>
        <translation>奇數頁</translation>
    </message>
    <message>
        <source>Even pages</source>
        <translation>偶數頁</translation>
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
        <translation>壓縮選項</translation>
    </message>
    <message>
        <source>Save as multipages (TIFF/PDF/OFD/GIF)</source>
        <translation>儲存為多頁檔案 (TIFF/PDF/OFD/GIF)</translation>
    </message>
    <message>
        <source>所有页</source>
        <translation>所有頁</translation>
    </message>
    <message>
        <source>用户自定义页数</source>
        <translation>使用者自訂頁數</translation>
    </message>
    <message>
        <source>Ok and Scan</source>
        <translation>確定並掃描</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The configuration scheme already exists</source>
        <translation>此設定方案已存在</translation>
    </message>
    <message>
        <source>This name can not be used for a configuration scheme</source>
        <translation>此名稱不能作為設定方案名稱</translation>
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
        <translation>瀏覽目錄</translation>
    </message>
    <message>
        <source>default scheme</source>
        <translation>預設設定</translation>
    </message>
</context>
<context>
    <name>Dialog_ClrCache</name>
    <message>
        <source>Dialog</source>
        <translation>快取管理</translation>
    </message>
    <message>
        <source>Cache path:</source>
        <translation>快取路徑：</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Cache occupied space:</source>
        <translation>快取佔用空間：</translation>
    </message>
    <message>
        <source>Number of files:</source>
        <translation>檔案數量：</translation>
    </message>
    <message>
        <source>Clear Cache</source>
        <translation>清除快取</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>確定</translation>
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
        <translation>正在掃描，請在掃描結束後再試。</translation>
    </message>
    <message>
        <source>Browse directory</source>
        <translation>瀏覽目錄</translation>
    </message>
    <message>
        <source>directory can not be empty</source>
        <translation>目錄不能為空</translation>
    </message>
    <message>
        <source>create cachePath failed: </source>
        <translation>建立快取路徑失敗：</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>資訊</translation>
    </message>
    <message>
        <source>No cached file is available</source>
        <translation>沒有可用的快取檔案</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>詢問</translation>
    </message>
    <message>
        <source>Main window contains temporary files, clear cache would remove all of them.
 Continue to clear?</source>
        <translation>主視窗包含暫存檔案，清除快取將刪除所有暫存檔案。
 是否繼續清除？</translation>
    </message>
    <message>
        <source>Cache clear successfully.</source>
        <translation>快取清除成功。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Cache clear failed or incompletely clear.</source>
        <translation>快取清除失敗或未完全清除。</translation>
    </message>
</context>
<context>
    <name>Dialog_Input</name>
    <message>
        <source>Dialog</source>
        <translation>輸入</translation>
    </message>
    <message>
        <source>输入：</source>
        <translation>輸入：</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>configuration scheme name change</source>
        <translation>設定方案名稱修改</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The content can not be empty</source>
        <translation>內容不能為空</translation>
    </message>
</context>
<context>
    <name>Dialog_SaveAs</name>
    <message>
        <source>Save As</source>
        <translation>另存新檔</translation>
    </message>
    <message>
        <source>Compression Option</source>
        <translation>壓縮選項</translation>
    </message>
    <message>
        <source>Use subfolder based on current date</source>
        <translation>依目前日期建立子資料夾</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>詢問</translation>
    </message>
    <message>
        <source>The file already exists. Do you want to overwrite it?</source>
        <translation>檔案已存在，是否覆寫？</translation>
    </message>
    <message>
        <source>A file name cannot contain the character &quot;%1&quot;.</source>
        <translation>檔名不能包含字元「%1」。</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>資料夾 %1 不存在。</translation>
    </message>
    <message>
        <source>JPG - JPEG / JFIF(*.jpg)</source>
        <translation>JPG - JPEG/JFIF 影像(*.jpg)</translation>
    </message>
    <message>
        <source>BMP - Windows Bitmap(*.bmp)</source>
        <translation>BMP - Windows 點陣圖(*.bmp)</translation>
    </message>
    <message>
        <source>PNG - Portable Network Graphics(*.png)</source>
        <translation>PNG - 可攜式網路圖形(*.png)</translation>
    </message>
    <message>
        <source>PPM - Portable PixMap(*.ppm)</source>
        <translation>PPM - 可攜式像素圖(*.ppm)</translation>
    </message>
    <message>
        <source>PGM - Portable GreyMap(*.pgm)</source>
        <translation>PGM - 可攜式灰階圖(*.pgm)</translation>
    </message>
    <message>
        <source>PBM - Portable BitMap(*.pbm)</source>
        <translation>PBM - 可攜式點陣圖(*.pbm)</translation>
    </message>
    <message>
        <source>TIF - TIFF Revision 6(*.tif)</source>
        <translation>TIF - TIFF 第 6 版(*.tif)</translation>
    </message>
    <message>
        <source>PDF - Portable Document Format(*.pdf)</source>
        <translation>PDF - 可攜式文件格式(*.pdf)</translation>
    </message>
    <message>
        <source>OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OFD - 開放版式文件(*.ofd)</translation>
    </message>
    <message>
        <source>GIF - Graphics Interchange Format(*.gif)</source>
        <translation>GIF - 圖形交換格式(*.gif)</translation>
    </message>
    <message>
        <source>OCR-&gt;PDF - Portable Document Format(*.pdf)</source>
        <translation>OCR-&gt;PDF - 可攜式文件格式，含辨識文字(*.pdf)</translation>
    </message>
    <message>
        <source>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OCR-&gt;OFD - 開放版式文件，含辨識文字(*.ofd)</translation>
    </message>
    <message>
        <source>OCR-&gt;RTF - Rich Text Format(*.rtf)</source>
        <translation>OCR-&gt;RTF - RTF 豐富文字格式(*.rtf)</translation>
    </message>
</context>
<context>
    <name>Dialog_WriteSettings</name>
    <message>
        <source>Write Settings</source>
        <translation>儲存設定</translation>
    </message>
    <message>
        <source>Compression for black&amp;white picture</source>
        <translation>黑白影像壓縮方式</translation>
    </message>
    <message>
        <source>None</source>
        <translation>無</translation>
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
        <translation>彩色影像壓縮方式</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>品質</translation>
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
        <translation>開啟(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>儲存(&amp;S)</translation>
    </message>
</context>
</TS>
