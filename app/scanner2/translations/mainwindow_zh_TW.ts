<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>MainWindow</name>
    <message>
        <source>act_traCN</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>act_Vietnam</source>
        <translation>Việt nam</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>詢問</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>多欄顯示</translation>
    </message>
    <message>
        <source>Move To...</source>
        <translation>移動到...</translation>
    </message>
    <message>
        <source>Insert files</source>
        <translation>插入檔案</translation>
    </message>
    <message>
        <source>Please go to 'Menu Bar -&gt;Scan' to select a device</source>
        <translation>請到「功能表列-&gt;掃描」中選擇裝置</translation>
    </message>
    <message>
        <source>Opening the scanner...</source>
        <translation>正在開啟掃描器...</translation>
    </message>
    <message>
        <source>Device %1 is open</source>
        <translation>裝置 %1 已開啟</translation>
    </message>
    <message>
        <source>Device is Running!
Please finish scanning first.</source>
        <translation>裝置正在執行！
請先結束掃描。</translation>
    </message>
    <message>
        <source>There are pictures that have not been saved.
Are you sure to close?</source>
        <translation>有影像尚未儲存。
確定要關閉嗎？</translation>
    </message>
    <message>
        <source>Are you sure to close?</source>
        <translation>確定要關閉嗎？</translation>
    </message>
    <message>
        <source>The language switch is successful and takes effect the next time the software is started!</source>
        <translation>語言切換成功，下次啟動軟體時生效！</translation>
    </message>
    <message>
        <source>Document missing! It would be deleted or renamed.</source>
        <translation>文件遺失！可能已被刪除或重新命名。</translation>
    </message>
    <message>
        <source>about %1</source>
        <translation>關於%1</translation>
    </message>
    <message>
        <source>&lt;p&gt;DriverVer: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;版本：%1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>cache path folder limit:%1</source>
        <translation>快取資料夾無法寫入：%1</translation>
    </message>
    <message>
        <source>aquireinto folder limit:%1</source>
        <translation>目標資料夾無法寫入：%1</translation>
    </message>
    <message>
        <source>error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Detected that there is less than 1GB of disk space. Do you want to continue?</source>
        <translation>偵測到磁碟空間不足1GB，是否繼續？</translation>
    </message>
    <message>
        <source>Already exist images in image list.
Do you want to clear?</source>
        <translation>影像清單中已有影像。
是否清除？</translation>
    </message>
    <message>
        <source>Clear, then start scan</source>
        <translation>清除後掃描</translation>
    </message>
    <message>
        <source>Do NOT clear, then start scan</source>
        <translation>不清除，直接掃描</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Device is offline</source>
        <translation>裝置已離線</translation>
    </message>
    <message>
        <source>Open failed</source>
        <translation>開啟失敗</translation>
    </message>
    <message>
        <source>The Device has reached roller life</source>
        <translation>裝置滾輪已達到使用壽命</translation>
    </message>
    <message>
        <source>confirm operation</source>
        <translation>確認操作</translation>
    </message>
    <message>
        <source>are you sure to clear the roller count?</source>
        <translation>確定要清除滾輪計數嗎？</translation>
    </message>
    <message>
        <source>Roller scanned count reset failed.</source>
        <translation>滾輪掃描計數歸零失敗。</translation>
    </message>
    <message>
        <source>Roller scanned count has been set to 0.</source>
        <translation>滾輪掃描計數已歸零。</translation>
    </message>
    <message>
        <source>Page not saved: %1 (%2)</source>
        <translation>頁面未儲存：%1（%2）</translation>
    </message>
    <message>
        <source>%1 page(s) of this scan could not be saved; see the log.</source>
        <translation>本次掃描有 %1 頁未能儲存，請查看日誌。</translation>
    </message>
    <message>
        <source>This scan is complete. Do you want to continue scanning?</source>
        <translation>本次掃描已完成，是否繼續掃描？</translation>
    </message>
    <message>
        <source>statusBar displayed</source>
        <translation>顯示狀態列</translation>
    </message>
    <message>
        <source>statusBar hidden</source>
        <translation>隱藏狀態列</translation>
    </message>
    <message>
        <source>toolBar displayed</source>
        <translation>顯示工具列</translation>
    </message>
    <message>
        <source>toolBar hidden</source>
        <translation>隱藏工具列</translation>
    </message>
    <message>
        <source>thumbnailBar enabled</source>
        <translation>顯示縮圖列</translation>
    </message>
    <message>
        <source>thumbnailBar hidden</source>
        <translation>隱藏縮圖列</translation>
    </message>
    <message>
        <source>colorInfo enabled</source>
        <translation>啟用影像資訊</translation>
    </message>
    <message>
        <source>colorInfo disenabled</source>
        <translation>停用影像資訊</translation>
    </message>
    <message>
        <source>file lost, remove it?</source>
        <translation>檔案遺失，是否移除？</translation>
    </message>
    <message>
        <source>Automatically save the edited the edited iamge when switching pictures. To cancel, uncheck the menu item: image-&gt; automatically save</source>
        <translation>切換影像時自動儲存編輯過的影像。如需取消，請取消勾選功能表項目：自動儲存。</translation>
    </message>
    <message>
        <source>save image doc failed: </source>
        <translation>儲存影像失敗：</translation>
    </message>
    <message>
        <source>save succeed</source>
        <translation>儲存成功</translation>
    </message>
    <message>
        <source>find savePath in thumbnail</source>
        <translation>該檔案已在縮圖清單中，請換一個檔名。</translation>
    </message>
    <message>
        <source>binary</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>gray</source>
        <translation>256級灰階</translation>
    </message>
    <message>
        <source>rgb</source>
        <translation>24位元彩色</translation>
    </message>
    <message>
        <source>The disk holding %1 is full: %2 MB free, a page needs up to %3 MB. The scan was stopped; the sheets not yet scanned are still in the feeder.</source>
        <translation>%1 所在的磁碟已滿：剩餘 %2 MB，一頁最多需要 %3 MB。掃描已停止，尚未掃描的紙張仍在進紙器中。</translation>
    </message>
    <message>
        <source>The page that could not be stored is shown: save it elsewhere with Save As.</source>
        <translation>未能儲存的頁面正在顯示：請用「另存新檔」將其儲存到其他位置。</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>磁碟已滿</translation>
    </message>
    <message>
        <source>Export failed: page %1, file %2 does not exist.</source>
        <translation>匯出失敗：第 %1 頁的檔案 %2 不存在。</translation>
    </message>
    <message>
        <source>The manual could not be opened; no program for PDF files may be set up.
%1</source>
        <translation>無法開啟使用手冊，可能沒有設定開啟 PDF 檔案的程式。
%1</translation>
    </message>
    <message>
        <source>Text recognition could not start: the pages are stored without text.</source>
        <translation>文字辨識無法啟動：頁面將不帶文字儲存。</translation>
    </message>
    <message>
        <source>The page shown could not be stored because the disk was full, and no file holds it. Save it elsewhere before it is replaced?</source>
        <translation>磁碟已滿，顯示的頁面未能儲存，沒有任何檔案保存它。取代之前要將它另存到別處嗎？</translation>
    </message>
    <message>
        <source>Do you want to continue scanning?</source>
        <translation>是否繼續掃描？</translation>
    </message>
    <message>
        <source>The scan was cancelled after sheet %1; the sheets not yet scanned are still in the feeder.</source>
        <translation>掃描在第 %1 張紙之後已取消；尚未掃描的紙張仍在進紙器中。</translation>
    </message>
    <message>
        <source>The scan stopped: paper jam at sheet %1. Its pages were not received: put that sheet back into the feeder with the ones after it.</source>
        <translation>掃描已停止：第 %1 張紙卡紙。未收到該張紙的頁面：請將這張紙和其後的紙張放回進紙器。</translation>
    </message>
    <message>
        <source>The scan stopped: double feed detected at sheet %1. Check the pages of that sheet, then put the sheets not yet scanned back into the feeder.</source>
        <translation>掃描已停止：第 %1 張紙偵測到雙張進紙。請檢查該張紙的頁面，然後將尚未掃描的紙張放回進紙器。</translation>
    </message>
    <message>
        <source>The document feeder is empty.</source>
        <translation>進紙器中沒有紙張。</translation>
    </message>
    <message>
        <source>The scan stopped: the scanner cover is open.</source>
        <translation>掃描已停止：掃描器蓋板已開啟。</translation>
    </message>
    <message>
        <source>The scan stopped: the scanner reported the fault %1.</source>
        <translation>掃描已停止：掃描器回報了故障 %1。</translation>
    </message>
    <message>
        <source>Scanning...</source>
        <translation>正在掃描...</translation>
    </message>
    <message>
        <source>Scan finished: %1 page(s) received</source>
        <translation>掃描結束：已收到 %1 頁</translation>
    </message>
    <message>
        <source>%1 page(s) of earlier sessions that ended without closing are in the cache folder %2 (%3 MB).</source>
        <translation>快取資料夾 %2 中有 %1 頁來自先前未正常關閉的工作階段（%3 MB）。</translation>
    </message>
    <message>
        <source>Open them</source>
        <translation>開啟這些頁面</translation>
    </message>
    <message>
        <source>Delete them</source>
        <translation>刪除這些頁面</translation>
    </message>
    <message>
        <source>Keep them for later</source>
        <translation>以後再處理</translation>
    </message>
    <message>
        <source>The scan stopped: the page of the double-fed sheet %1 was discarded. Put that sheet back into the feeder with the ones after it.</source>
        <translation>掃描已停止：雙張進紙的第 %1 張紙的頁面已捨棄。請將這張紙和其後的紙張放回進紙器。</translation>
    </message>
    <message>
        <source>The scan stopped: double feed detected at sheet %1. Its pages were not received: put that sheet back into the feeder with the ones after it.</source>
        <translation>掃描已停止：第 %1 張紙偵測到雙張進紙。未收到該張紙的頁面：請將這張紙和其後的紙張放回進紙器。</translation>
    </message>
</context>
<context>
    <name>DeviceUser</name>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Scanner not found!</source>
        <translation>找不到掃描器！</translation>
    </message>
    <message>
        <source>Select log file path</source>
        <translation>選擇日誌檔案路徑</translation>
    </message>
    <message>
        <source>text(*.txt)</source>
        <translation>文字(*.txt)</translation>
    </message>
</context>
<context>
    <name>Dialog_AbnormalImage</name>
    <message>
        <source>Dialog</source>
        <translation>異常影像</translation>
    </message>
    <message>
        <source>Reserve</source>
        <translation>保留</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>捨棄</translation>
    </message>
    <message>
        <source>The scanner detected a double feed at sheet %1.</source>
        <translation>掃描器在第 %1 張紙偵測到雙張進紙。</translation>
    </message>
    <message>
        <source>The scanner detected a double feed.</source>
        <translation>掃描器偵測到雙張進紙。</translation>
    </message>
    <message>
        <source>This is the front of the pair. Reserve keeps it and the scan goes on; Discard drops it and stops the scan, and the sheets not yet scanned stay in the feeder.</source>
        <translation>這是這兩張紙的正面。「保留」留下這一頁並繼續掃描；「捨棄」不要這一頁並停止掃描，尚未掃描的紙張留在進紙器中。</translation>
    </message>
</context>
<context>
    <name>Dialog_WaitingOcr</name>
    <message>
        <source>Dialog</source>
        <translation>對話方塊</translation>
    </message>
    <message>
        <source>gif</source>
        <translation>gif</translation>
    </message>
    <message>
        <source>text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Processing ocr...</source>
        <translation>正在進行OCR辨識...</translation>
    </message>
    <message>
        <source>Ocr in progress, please wait...</source>
        <translation>OCR辨識中，請稍候...</translation>
    </message>
</context>
</TS>
