; The Windows installer: per user, into %LOCALAPPDATA%\Programs\Gozidar, so no
; administrator is needed and the program can write DB\ beside itself. Persian
; from its first page (a link there restarts it in English); a licence page, a
; desktop shortcut offered, "run Gozidar now" at the end. It refuses, before
; copying anything, a Windows the program cannot start on: Qt 6 needs 64-bit
; Windows 10 1703 (build 15063) or newer.
; makensis -DVERSION=1.0 -DSTAGE=<installed folder> -DICON=<icon.ico> -DSIDE=<side.bmp>
;          -DLANGDIR=<Farsi.nlf and Farsi.nsh> -DCONTACT=<address> -DOUTFILE=<setup.exe> installer.nsi
; The installer is a 64-bit program like the one it installs: a 32-bit Windows
; does not start it at all.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS Win10

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinVer.nsh
!include nsDialogs.nsh

!define APP "Gozidar"
!define APP_FA "گزیدار"
!define PUBLISHER "Gozidar"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Gozidar"
!define APP_KEY "Software\${APP}"
; Windows 10 1703, the oldest the program starts on. The refusal is shown from
; .onInit, before NSIS has taken up the language chosen there: its texts are
; defines rather than language strings.
!define OLDEST_BUILD 15063
!define OLD_WINDOWS_FA "گزیدار به ویندوز ۱۰ (نسخه ۱۷۰۳ یا تازه‌تر) یا ویندوز ۱۱، هر دو ۶۴ بیتی، نیاز دارد و روی این ویندوز باز نمی‌شود. چیزی نصب نشد.$\r$\n$\r$\nمی‌توانید ویندوز این رایانه را به ویندوز ۱۰ یا ۱۱ به‌روز کنید، یا گزیدار را روی رایانه دیگری با ویندوز ۱۰ یا ۱۱ ۶۴ بیتی یا با لینوکس نصب کنید."
!define OLD_WINDOWS_EN "Gozidar needs Windows 10 (version 1703 or newer) or Windows 11, 64-bit, and does not start on this Windows. Nothing was installed.$\r$\n$\r$\nYou can update this computer to Windows 10 or 11, or install Gozidar on another computer with 64-bit Windows 10 or 11, or with Linux."

Name "$(name)"
Caption "$(name) ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${APP_KEY}" "InstallDir"
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "${APP_FA} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${APP}"
VIAddVersionKey /LANG=0 "FileDescription" "${APP} ${VERSION} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${SIDE}"
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\gozidar.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(runNow)"

Var languageLink

!define MUI_PAGE_CUSTOMFUNCTION_SHOW WelcomeShow
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "$(licenseFile)"
!insertmacro MUI_PAGE_COMPONENTS
Page custom RunningPage RunningLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

UninstPage custom un.RunningPage un.RunningLeave
!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(unConfirm)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "$(unDoneTitle)"
!define MUI_FINISHPAGE_TEXT "$(unDone)"
!insertmacro MUI_UNPAGE_FINISH

; NSIS's own Persian texts, with the zero-width non-joiners Persian spelling
; needs (made from NSIS's files by packaging/windows/NsisFarsi.cmake).
!insertmacro MUI_LANGUAGEEX "${LANGDIR}" "Farsi"
!insertmacro MUI_LANGUAGE "English"

LangString name ${LANG_FARSI} "${APP_FA}"
LangString name ${LANG_ENGLISH} "${APP}"
LangString otherLanguage ${LANG_FARSI} "English"
LangString otherLanguage ${LANG_ENGLISH} "فارسی"
LangString runNow ${LANG_FARSI} "اجرای گزیدار"
LangString runNow ${LANG_ENGLISH} "Run Gozidar now"
LangString program ${LANG_FARSI} "برنامه گزیدار"
LangString program ${LANG_ENGLISH} "Gozidar"
LangString programInfo ${LANG_FARSI} "خود برنامه، با پوشه DB برای داده‌های شما. داده‌هایی که از پیش هست نگه داشته می‌شود."
LangString programInfo ${LANG_ENGLISH} "The program itself, with the folder DB for your data. Data already there are kept."
LangString desktop ${LANG_FARSI} "میان‌بر روی میز کار"
LangString desktop ${LANG_ENGLISH} "Desktop shortcut"
LangString desktopInfo ${LANG_FARSI} "میان‌بری برای باز کردن گزیدار روی میز کار. «گزیدار» در منوی شروع همیشه هست."
LangString desktopInfo ${LANG_ENGLISH} "A shortcut on the desktop that opens Gozidar. «گزیدار» is in the Start menu in any case."
LangString runningTitle ${LANG_FARSI} "گزیدار باز است"
LangString runningTitle ${LANG_ENGLISH} "Gozidar is running"
LangString runningSubtitle ${LANG_FARSI} "تا گزیدار بسته نشود پرونده‌های آن را نمی‌توان عوض کرد."
LangString runningSubtitle ${LANG_ENGLISH} "Its files cannot be replaced while it runs."
LangString running ${LANG_FARSI} "گزیدار از همین پوشه باز است. آن را ببندید و «تلاش دوباره» را بزنید.$\r$\n$\r$\nداده‌های شما نگه داشته می‌شوند."
LangString running ${LANG_ENGLISH} "Gozidar is running from this folder. Close it, then press «Try again».$\r$\n$\r$\nYour data are kept."
LangString retry ${LANG_FARSI} "تلاش دوباره"
LangString retry ${LANG_ENGLISH} "Try again"
LangString stillRunning ${LANG_FARSI} "گزیدار هنوز باز است، پس چیزی تغییر نکرد. آن را ببندید و این برنامه را دوباره اجرا کنید."
LangString stillRunning ${LANG_ENGLISH} "Gozidar is still running, so nothing was changed. Close it and run this program again."
LangString unConfirm ${LANG_FARSI} "گزیدار از پوشه زیر حذف می‌شود. پوشه DB با داده‌های شما (کاربران، معیارها، امتیازها و متن معرفی) می‌ماند؛ اگر آن را نمی‌خواهید، پس از حذف خودتان پاکش کنید."
LangString unConfirm ${LANG_ENGLISH} "Gozidar will be removed from the folder below. The folder DB with your data (users, criteria, scores and the introduction text) stays; delete it yourself afterwards if you do not want it."
LangString unDoneTitle ${LANG_FARSI} "گزیدار حذف شد"
LangString unDoneTitle ${LANG_ENGLISH} "Gozidar has been removed"
LangString unDone ${LANG_FARSI} "گزیدار از این رایانه حذف شد.$\r$\n$\r$\nداده‌های شما در این پوشه مانده است:$\r$\n$INSTDIR\DB$\r$\nبا نصب دوباره گزیدار همان‌ها به کار می‌آیند."
LangString unDone ${LANG_ENGLISH} "Gozidar has been removed from this computer.$\r$\n$\r$\nYour data are left in this folder:$\r$\n$INSTDIR\DB$\r$\nInstalling Gozidar again takes them up."
LicenseLangString licenseFile ${LANG_FARSI} "license-fa.txt"
LicenseLangString licenseFile ${LANG_ENGLISH} "license-en.txt"

; Persian, whatever the language of Windows; English where the voter chose it
; on the welcome page (/LANG=en), now or at an earlier install.
Function .onInit
    StrCpy $LANGUAGE ${LANG_FARSI}
    ReadRegStr $0 HKCU "${APP_KEY}" "Language"
    ${GetParameters} $1
    ClearErrors
    ${GetOptions} $1 "/LANG=" $2
    ${IfNot} ${Errors}
        StrCpy $0 ${LANG_FARSI}
        ${If} $2 == "en"
            StrCpy $0 ${LANG_ENGLISH}
        ${EndIf}
    ${EndIf}
    ${If} $0 == ${LANG_ENGLISH}
        StrCpy $LANGUAGE ${LANG_ENGLISH}
    ${EndIf}
    ; Refused before anything is written; exit code 4.
    ${IfNot} ${AtLeastWin10}
    ${OrIfNot} ${AtLeastBuild} ${OLDEST_BUILD}
        ${If} $LANGUAGE == ${LANG_ENGLISH}
            MessageBox MB_OK|MB_ICONSTOP "${OLD_WINDOWS_EN}" /SD IDOK
        ${Else}
            MessageBox MB_OK|MB_ICONSTOP|MB_RTLREADING|MB_RIGHT "${OLD_WINDOWS_FA}" /SD IDOK
        ${EndIf}
        SetErrorLevel 4
        Quit
    ${EndIf}
FunctionEnd

Function un.onInit
    StrCpy $LANGUAGE ${LANG_FARSI}
    ReadRegStr $0 HKCU "${APP_KEY}" "Language"
    ${If} $0 == ${LANG_ENGLISH}
        StrCpy $LANGUAGE ${LANG_ENGLISH}
    ${EndIf}
FunctionEnd

; The link to the other language: this installer started again in it.
Function WelcomeShow
    ${NSD_CreateLink} 120u 175u 195u 12u "$(otherLanguage)"
    Pop $languageLink
    SetCtlColors $languageLink 0x0000CC transparent
    ${NSD_OnClick} $languageLink OtherLanguage
FunctionEnd

Function OtherLanguage
    StrCpy $0 "en"
    ${If} $LANGUAGE == ${LANG_ENGLISH}
        StrCpy $0 "fa"
    ${EndIf}
    Exec '"$EXEPATH" /LANG=$0'
    Quit
FunctionEnd

; A running copy of this installation, and only of this one: Windows holds the
; executable of a running program, so it cannot be opened for writing, and the
; program holds DB\gozidar.lock while it runs. A copy of the program elsewhere
; (a zip unpacked in another folder) is not this installation's concern.
; Leaves 1 on the stack where one runs, otherwise 0.
!macro HeldFile path
    ${If} ${FileExists} "${path}"
        ClearErrors
        FileOpen $1 "${path}" a
        ${If} ${Errors}
            StrCpy $0 1
        ${Else}
            FileClose $1
        ${EndIf}
    ${EndIf}
!macroend
!macro RunningCopyFunction prefix
Function ${prefix}RunningCopy
    Push $0
    Push $1
    StrCpy $0 0
    !insertmacro HeldFile "$INSTDIR\gozidar.exe"
    !insertmacro HeldFile "$INSTDIR\DB\gozidar.lock"
    Pop $1
    Exch $0
FunctionEnd

; The page asking to close the running copy, shown only while one runs; its
; button «تلاش دوباره» looks again.
Function ${prefix}RunningPage
    Call ${prefix}RunningCopy
    Pop $0
    ${If} $0 = 0
        Abort
    ${EndIf}
    !insertmacro MUI_HEADER_TEXT "$(runningTitle)" "$(runningSubtitle)"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateLabel} 0 0 100% 60u "$(running)"
    Pop $0
    GetDlgItem $0 $HWNDPARENT 1
    SendMessage $0 ${WM_SETTEXT} 0 "STR:$(retry)"
    nsDialogs::Show
FunctionEnd

Function ${prefix}RunningLeave
    Call ${prefix}RunningCopy
    Pop $0
    ${If} $0 = 1
        Abort
    ${EndIf}
FunctionEnd
!macroend
!insertmacro RunningCopyFunction ""
!insertmacro RunningCopyFunction "un."

; Where a copy was started after its page (or under /S), nothing is changed
; and the installer ends with exit code 3.
!macro RefuseWhileRunning prefix
    Call ${prefix}RunningCopy
    Pop $0
    ${If} $0 = 1
        MessageBox MB_OK|MB_ICONEXCLAMATION "$(stillRunning)" /SD IDOK
        SetErrorLevel 3
        Quit
    ${EndIf}
!macroend

; FileSum PATH: "SIZE HASH" of the file (a 32-bit FNV-1a hash), "" where it
; cannot be read.
Function FileSum
    Exch $0
    Push $1
    Push $2
    Push $3
    ClearErrors
    FileOpen $1 $0 r
    ${If} ${Errors}
        StrCpy $0 ""
    ${Else}
        StrCpy $2 0x811C9DC5
        StrCpy $3 0
        ${Do}
            ClearErrors
            FileReadByte $1 $0
            ${IfThen} ${Errors} ${|} ${ExitDo} ${|}
            IntOp $2 $2 ^ $0
            IntOp $2 $2 * 0x01000193
            IntOp $3 $3 + 1
        ${Loop}
        FileClose $1
        IntFmt $2 "%08X" $2
        StrCpy $0 "$3 $2"
    ${EndIf}
    Pop $3
    Pop $2
    Pop $1
    Exch $0
FunctionEnd

; The introduction text: the new one replaces the one as delivered before,
; known by the size and hash recorded at that install (or, from installers
; that recorded it, its file time); one the voter changed is kept.
Function InstallText
    ${If} ${FileExists} "$INSTDIR\DB\text.data"
        Push "$INSTDIR\DB\text.data"
        Call FileSum
        Pop $0
        ReadRegStr $1 HKCU "${APP_KEY}" "DeliveredTextSum"
        ${If} $1 == ""
            GetFileTime "$INSTDIR\DB\text.data" $2 $3
            StrCpy $0 "$2 $3"
            ReadRegStr $1 HKCU "${APP_KEY}" "DeliveredText"
        ${EndIf}
        ${If} $0 != $1
        ${OrIf} $1 == ""
            Return
        ${EndIf}
    ${EndIf}
    SetOutPath "$INSTDIR\DB"
    File "${STAGE}/DB/text.data"
    Push "$INSTDIR\DB\text.data"
    Call FileSum
    Pop $0
    WriteRegStr HKCU "${APP_KEY}" "DeliveredTextSum" $0
    DeleteRegValue HKCU "${APP_KEY}" "DeliveredText"
FunctionEnd

Section "!$(program)" SecProgram
    SectionIn RO
    !insertmacro RefuseWhileRunning ""
    SetOutPath "$INSTDIR"
    ; Everything but the DB folder, which holds the voter's data.
    File /r /x DB "${STAGE}/*.*"
    Delete "$INSTDIR\.staged" ; a build's marker that earlier versions shipped
    SetOutPath "$INSTDIR\DB"
    SetOverwrite off
    File "${STAGE}/DB/gozidar.db"
    SetOverwrite on
    Call InstallText

    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${APP_FA}.lnk" "$INSTDIR\gozidar.exe" "" "$INSTDIR\gozidar.exe" 0 \
        SW_SHOWNORMAL "" "${APP} — نرم افزار گزیدار"
    Delete "$SMPROGRAMS\${APP}.lnk" ; the entry of an earlier version
    WriteRegStr HKCU "${APP_KEY}" "InstallDir" "$INSTDIR"
    WriteRegStr HKCU "${APP_KEY}" "Language" "$LANGUAGE"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_FA} (${APP})"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    !if "${CONTACT}" != ""
        WriteRegStr HKCU "${UNINSTALL_KEY}" "Contact" "${CONTACT}"
    !endif
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Readme" "$INSTDIR\licenses\README.txt"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\gozidar.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "$(desktop)" SecDesktop
    CreateShortcut "$DESKTOP\${APP_FA}.lnk" "$INSTDIR\gozidar.exe"
SectionEnd
!include "${__FILEDIR__}/association.nsh"

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "$(programInfo)"
    !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "$(desktopInfo)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Removes the program and leaves the database folder DB\ with the voter's data.
Section "Uninstall"
    !insertmacro RefuseWhileRunning "un."
    Delete "$SMPROGRAMS\${APP_FA}.lnk"
    Delete "$DESKTOP\${APP_FA}.lnk"
    Delete "$INSTDIR\gozidar.exe"
    Delete "$INSTDIR\*.dll"
    Delete "$INSTDIR\qt.conf"
    Delete "$INSTDIR\.staged"
    RMDir /r "$INSTDIR\plugins"
    RMDir /r "$INSTDIR\licenses"
    RMDir /r "$INSTDIR\translations"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "${APP_KEY}"
SectionEnd
