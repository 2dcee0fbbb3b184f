<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of WexaScan's administrator functions: sign-in, password, logs, upgrade and feedback. -->
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>Dialog_Admin</name>
    <message>
        <source>Account sign in</source>
        <translation>Account sign in</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>password:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Type password</source>
        <translation>Type password</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Password incorrect. Please try again.</source>
        <translation>Password incorrect. Please try again.</translation>
    </message>
</context>
<context>
    <name>Dialog_Feedback</name>
    <message>
        <source>Dialog</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>feedback:</source>
        <translation>Feedback:</translation>
    </message>
    <message>
        <source>contact:</source>
        <translation>Contact:</translation>
    </message>
    <message>
        <source>submit</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Please leave your valuable comments and suggestions (required field).</source>
        <translation>Please leave your valuable comments and suggestions (required field).</translation>
    </message>
    <message>
        <source>Please leave your phone number, QQ or email address (required field).</source>
        <translation>Please leave your phone number, QQ or email address (required field).</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Comments and suggestions cannot be empty.</source>
        <translation>Comments and suggestions cannot be empty.</translation>
    </message>
    <message>
        <source>The contact information column cannot be empty.</source>
        <translation>The contact information column cannot be empty.</translation>
    </message>
    <message>
        <source>submit failed.</source>
        <translation>Submit failed.</translation>
    </message>
    <message>
        <source>tip</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>submit succeed.</source>
        <translation>Submit succeeded.</translation>
    </message>
</context>
<context>
    <name>Dialog_LogManager</name>
    <message>
        <source>Dialog</source>
        <translation>Log manager</translation>
    </message>
    <message>
        <source>Directory...</source>
        <translation>Directory...</translation>
    </message>
    <message>
        <source>File Type:</source>
        <translation>File Type:</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Please select file in the list.</source>
        <translation>Please select file in the list.</translation>
    </message>
    <message>
        <source>Select log file path</source>
        <translation>Select log file path</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Log files export finished.</source>
        <translation>Log files export finished.</translation>
    </message>
    <message>
        <source>Log files export failed (%1).</source>
        <translation>Log files export failed (%1).</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>All log files will be cleared.
Continue to clear?</source>
        <translation>All log files will be cleared.
Continue to clear?</translation>
    </message>
    <message>
        <source>All log files cleared.</source>
        <translation>All log files cleared.</translation>
    </message>
    <message>
        <source>Some log files could not be cleared.</source>
        <translation>Some log files could not be cleared.</translation>
    </message>
</context>
<context>
    <name>Dialog_PasswordChange</name>
    <message>
        <source>Change password</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>Old password:</source>
        <translation>Old password:</translation>
    </message>
    <message>
        <source>Type old password</source>
        <translation>Type old password</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>New password:</translation>
    </message>
    <message>
        <source>Type new password</source>
        <translation>Type new password</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>Confirm new password:</translation>
    </message>
    <message>
        <source>Retype new password</source>
        <translation>Retype new password</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>Password only allowed to use numbers, English and special characters.
Password length should between 8-20 charactors.</source>
        <translation>Password only allowed to use numbers, English and special characters.
Password length should between 8-20 charactors.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Old password incorrect.
Please try again.</source>
        <translation>Old password incorrect.
Please try again.</translation>
    </message>
    <message>
        <source>New password and confirm password are not matched.
Please make sure the two passwords are the same.</source>
        <translation>New password and confirm password are not matched.
Please make sure the two passwords are the same.</translation>
    </message>
    <message>
        <source>Password only allowed to use numbers, English and special characters.</source>
        <translation>Password only allowed to use numbers, English and special characters.</translation>
    </message>
</context>
<context>
    <name>Dialog_updateProgress</name>
    <message>
        <source>Dialog</source>
        <translation>Downloading installation package...</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>Dialog_upgrade</name>
    <message>
        <source>Dialog</source>
        <translation>Upgrade online</translation>
    </message>
    <message>
        <source>detect result. versionNum:</source>
        <translation>Detect result. Version:</translation>
    </message>
    <message>
        <source>upgrade the latest version</source>
        <translation>Upgrade to the latest version</translation>
    </message>
    <message>
        <source>upgrade online</source>
        <translation>Upgrade online</translation>
    </message>
    <message>
        <source>Discover the new version : </source>
        <translation>New version found: </translation>
    </message>
    <message>
        <source> ,the current version is : </source>
        <translation>, the current version is: </translation>
    </message>
    <message>
        <source>upgrade contents: 
</source>
        <translation>Upgrade contents:
</translation>
    </message>
    <message>
        <source>The current version is the latest!  The current version number is : </source>
        <translation>The current version is the latest!  The current version number is: </translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Sure to sign out administrator account?</source>
        <translation>Sure to sign out administrator account?</translation>
    </message>
    <message>
        <source>The device does not support this operation</source>
        <translation>The device does not support this operation</translation>
    </message>
    <message>
        <source>start failed!</source>
        <translation>Start failed!</translation>
    </message>
    <message>
        <source>Other versions not available</source>
        <translation>Other versions not available</translation>
    </message>
    <message>
        <source>The upgrade package offered by the version service is not usable.</source>
        <translation>The upgrade package offered by the version service is not usable.</translation>
    </message>
    <message>
        <source>The upgrade package could not be downloaded.</source>
        <translation>The upgrade package could not be downloaded.</translation>
    </message>
    <message>
        <source>The downloaded upgrade package is damaged.</source>
        <translation>The downloaded upgrade package is damaged.</translation>
    </message>
    <message>
        <source>The upgrade package is not signed by the maker and was not installed.</source>
        <translation>The upgrade package is not signed by the maker and was not installed.</translation>
    </message>
    <message>
        <source>The configuration folder is not usable: the upgrade cannot be stored.</source>
        <translation>The configuration folder is not usable: the upgrade cannot be stored.</translation>
    </message>
</context>
</TS>
