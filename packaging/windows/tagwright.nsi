; The setup of Tagwright: installs for the current user, without elevation,
; into %LOCALAPPDATA%\Programs\Tagwright. tools/package-windows compiles it:
;
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.2.3 -DSTAGE=DIR -DLISTS=DIR -DICON=FILE
;            -DOUTFILE=FILE tagwright.nsi
;
; STAGE holds the files to install; LISTS holds install.nsh and uninstall.nsh,
; the File and Delete lines of those files, generated from STAGE in a fixed
; order. The file times inside the setup are those of STAGE's files.
;
; Command line: /S silent, /D=FOLDER the folder (last, unquoted),
; /DESKTOP a desktop shortcut, /PATH tagwright-cli on the user's PATH.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all

!define PRODUCT "Tagwright"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tagwright"
!define START_MENU_LINK "$SMPROGRAMS\Tagwright.lnk"
!define DESKTOP_LINK "$DESKTOP\Tagwright.lnk"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tagwright"
; An upgrade goes where the installation it replaces is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} 安装程序 (Setup)"
VIAddVersionKey /LANG=0 "CompanyName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "LegalCopyright" "版权所有 © Tagwright 作者"
VIAddVersionKey /LANG=0 "OriginalFilename" "Tagwright-${VERSION}-setup.exe"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\tagwright.exe"

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; English first: it is the language of every Windows whose language is
; neither English nor Chinese. Any Chinese Windows gets the Chinese pages.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString SecProgramName ${LANG_ENGLISH} "Tagwright (window, tagwright-cli, Start menu)"
LangString SecProgramName ${LANG_SIMPCHINESE} "Tagwright（窗口程序、tagwright-cli、开始菜单）"
LangString SecDesktopName ${LANG_ENGLISH} "Desktop shortcut"
LangString SecDesktopName ${LANG_SIMPCHINESE} "桌面快捷方式"
LangString SecPathName ${LANG_ENGLISH} "Add tagwright-cli to PATH"
LangString SecPathName ${LANG_SIMPCHINESE} "将 tagwright-cli 加入 PATH 环境变量"
LangString MsgRunning ${LANG_ENGLISH} "Tagwright is running from $R0.$\r$\n$\r$\nClose it (the window, and any editor or command that uses tagwright-cli), then press Retry."
LangString MsgRunning ${LANG_SIMPCHINESE} "Tagwright 正在从 $R0 运行。$\r$\n$\r$\n请关闭它（窗口，以及正在使用 tagwright-cli 的编辑器或命令），然后点“重试”。"
LangString MsgPathTooLong ${LANG_ENGLISH} "Your PATH is too long for the setup to change it safely, so tagwright-cli was not added to it. Add $INSTDIR to it yourself if you need it."
LangString MsgPathTooLong ${LANG_SIMPCHINESE} "PATH 环境变量太长，安装程序无法安全地修改它，因此没有加入 tagwright-cli。如有需要，请自行把 $INSTDIR 加入 PATH。"

; The installation this setup replaces, and the highest folder above it
; that its setup made.
Var OldLocation
Var OldMadeParent

; ---------------------------------------------------------------------------
; Shared by the setup and the uninstaller.

; Waits until no program runs from folder $R0: a running exe cannot be opened
; for writing. Asks the user to close it; cancelled (or silent), the setup
; ends with exit code 2 and changes nothing.
!macro EnsureClosedFunction PREFIX
Function ${PREFIX}EnsureClosed
  Push $0
  Push $1
  ${Do}
    StrCpy $1 0
    ${If} ${FileExists} "$R0\tagwright.exe"
      ClearErrors
      FileOpen $0 "$R0\tagwright.exe" a
      ${If} ${Errors}
        StrCpy $1 1
      ${Else}
        FileClose $0
      ${EndIf}
    ${EndIf}
    ${If} ${FileExists} "$R0\tagwright-cli.exe"
      ClearErrors
      FileOpen $0 "$R0\tagwright-cli.exe" a
      ${If} ${Errors}
        StrCpy $1 1
      ${Else}
        FileClose $0
      ${EndIf}
    ${EndIf}
    ${If} $1 = 0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(MsgRunning)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
    retry:
  ${Loop}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro EnsureClosedFunction ""
!insertmacro EnsureClosedFunction "un."

; Removes the folders above $R0 up to $R1 (a folder above it that an earlier
; setup made), each only when it is empty.
!macro RemoveMadeParentsFunction PREFIX
Function ${PREFIX}RemoveMadeParents
  Push $0
  Push $1
  StrLen $0 $R1
  StrCpy $1 $R0 $0
  ${If} $R1 != ""
  ${AndIf} $1 == $R1
    StrCpy $0 $R0
    ${Do}
      ${GetParent} $0 $0
      ${IfThen} $0 == "" ${|} ${Break} ${|}
      RMDir $0
      ${IfThen} $0 == $R1 ${|} ${Break} ${|}
    ${Loop}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro RemoveMadeParentsFunction ""
!insertmacro RemoveMadeParentsFunction "un."

; ---------------------------------------------------------------------------
; The user's PATH (HKCU\Environment\Path). NSIS strings hold at most
; NSIS_MAX_STRLEN characters: a longer PATH is never rewritten, as it would
; come back cut short.

!define PATH_LIMIT ${NSIS_MAX_STRLEN}

; $R1 = the registry type of the user's Path (1 REG_SZ, 2 REG_EXPAND_SZ),
; 0 when there is none.
!macro PathTypeFunction PREFIX
Function ${PREFIX}PathType
  Push $0
  ; RRF_RT_ANY | RRF_NOEXPAND; HKEY_CURRENT_USER.
  System::Call 'advapi32::RegGetValueW(p 0x80000001, w "Environment", w "Path", i 0x1000FFFF, *i 0 r11, p 0, p 0) i .r0'
  ${If} $0 <> 0
    StrCpy $R1 0
  ${EndIf}
  Pop $0
FunctionEnd
!macroend
!insertmacro PathTypeFunction ""
!insertmacro PathTypeFunction "un."

; Writes $R2 as the user's Path with type $R1 and tells running programs.
!macro WritePathFunction PREFIX
Function ${PREFIX}WritePath
  ${If} $R1 = 1
    WriteRegStr HKCU "Environment" "Path" "$R2"
  ${Else}
    WriteRegExpandStr HKCU "Environment" "Path" "$R2"
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=2000
FunctionEnd
!macroend
!insertmacro WritePathFunction ""
!insertmacro WritePathFunction "un."

; $R3 = 1 when the ;-separated list $R2 holds the entry $R4 (letter case
; ignored, as Windows does; a trailing backslash is the same folder).
Function PathHolds
  Push $0
  Push $1
  Push $2
  StrCpy $R3 0
  StrCpy $0 0
  StrCpy $1 ""
  ${Do}
    StrCpy $2 $R2 1 $0
    ${If} $2 == ";"
    ${OrIf} $2 == ""
      ${If} $1 == $R4
      ${OrIf} $1 == "$R4\"
        StrCpy $R3 1
      ${EndIf}
      ${IfThen} $2 == "" ${|} ${Break} ${|}
      StrCpy $1 ""
    ${Else}
      StrCpy $1 "$1$2"
    ${EndIf}
    IntOp $0 $0 + 1
  ${Loop}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Function AddToPath
  Call PathType
  ClearErrors
  ReadRegStr $R2 HKCU "Environment" "Path"
  ${If} $R1 <> 0
  ${AndIf} ${Errors}
    ; A Path that is no text: not ours to touch.
    DetailPrint "PATH: not a text value, left as it is"
    Return
  ${EndIf}
  StrCpy $R4 $INSTDIR
  Call PathHolds
  ${If} $R3 = 1
    ; Already there (the user put it there): nothing to add, nothing to undo.
    Return
  ${EndIf}
  ${If} $R2 == ""
  ${OrIf} $R2 == ";"
    StrCpy $R5 $INSTDIR
  ${Else}
    StrCpy $0 $R2 1 -1
    ${If} $0 == ";"
      StrCpy $R5 $INSTDIR
    ${Else}
      StrCpy $R5 ";$INSTDIR"
    ${EndIf}
  ${EndIf}
  StrLen $0 "$R2$R5"
  IntOp $0 $0 + 1
  ${If} $0 >= ${PATH_LIMIT}
    MessageBox MB_OK|MB_ICONINFORMATION "$(MsgPathTooLong)" /SD IDOK
    DetailPrint "$(MsgPathTooLong)"
    Return
  ${EndIf}
  ; What was added, and whether the value is new, for the uninstaller.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "PathEntry" "$R5"
  ${If} $R1 = 0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "PathCreated" 1
    StrCpy $R1 2
  ${EndIf}
  StrCpy $R2 "$R2$R5"
  Call WritePath
FunctionEnd

; Takes out of the user's Path what AddToPath added (PathEntry): as it was
; appended when it is still at the end, else the entry wherever it stands.
Function un.RemoveFromPath
  ReadRegStr $R5 HKCU "${UNINSTALL_KEY}" "PathEntry"
  ${IfThen} $R5 == "" ${|} Return ${|}
  Call un.PathType
  ${IfThen} $R1 = 0 ${|} Return ${|}
  ClearErrors
  ReadRegStr $R2 HKCU "Environment" "Path"
  ${IfThen} ${Errors} ${|} Return ${|}
  StrLen $0 $R2
  IntOp $0 $0 + 1
  ${IfThen} $0 >= ${PATH_LIMIT} ${|} Return ${|}
  StrLen $1 $R5
  IntOp $2 $0 - 1
  IntOp $2 $2 - $1
  ${If} $2 >= 0
    StrCpy $3 $R2 "" $2
  ${Else}
    StrCpy $3 ""
  ${EndIf}
  ${If} $3 == $R5
    StrCpy $R2 $R2 $2
  ${Else}
    ; Entries were added after it: rebuild the list without it.
    StrCpy $R4 $R5
    StrCpy $0 $R4 1
    ${IfThen} $0 == ";" ${|} StrCpy $R4 $R4 "" 1 ${|}
    StrCpy $R6 ""
    StrCpy $3 0
    StrCpy $4 ""
    StrCpy $6 0
    ${Do}
      StrCpy $5 $R2 1 $3
      ${If} $5 == ";"
      ${OrIf} $5 == ""
        ${If} $4 != $R4
        ${AndIf} $4 != "$R4\"
          ${If} $6 = 1
            StrCpy $R6 "$R6;$4"
          ${Else}
            StrCpy $R6 $4
            StrCpy $6 1
          ${EndIf}
        ${EndIf}
        ${IfThen} $5 == "" ${|} ${Break} ${|}
        StrCpy $4 ""
      ${Else}
        StrCpy $4 "$4$5"
      ${EndIf}
      IntOp $3 $3 + 1
    ${Loop}
    StrCpy $R2 $R6
  ${EndIf}
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "PathCreated"
  ${If} $0 = 1
  ${AndIf} $R2 == ""
    DeleteRegValue HKCU "Environment" "Path"
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=2000
  ${Else}
    Call un.WritePath
  ${EndIf}
FunctionEnd

; ---------------------------------------------------------------------------
; The setup.

Section "$(SecProgramName)" SecProgram
  SectionIn RO
  StrCpy $R0 $INSTDIR
  Call EnsureClosed
  ${If} $OldLocation != ""
  ${AndIf} $OldLocation != $INSTDIR
    StrCpy $R0 $OldLocation
    Call EnsureClosed
  ${EndIf}
  ; The installation this one replaces is removed by its own uninstaller
  ; first, so that nothing an older version installed stays behind.
  ${If} $OldLocation != ""
  ${AndIf} ${FileExists} "$OldLocation\uninstall.exe"
    DetailPrint "Removing the installation in $OldLocation"
    ExecWait '"$OldLocation\uninstall.exe" /S _?=$OldLocation'
    ; Run in place, it cannot take itself and its folder away.
    Delete "$OldLocation\uninstall.exe"
    RMDir "$OldLocation"
    ${If} $OldLocation != $INSTDIR
      StrCpy $R0 $OldLocation
      StrCpy $R1 $OldMadeParent
      Call RemoveMadeParents
    ${EndIf}
  ${EndIf}

  ; The highest folder above $INSTDIR that this setup makes, if any: the
  ; uninstaller removes the folders up to it that are empty then.
  StrCpy $0 $INSTDIR
  StrCpy $1 ""
  ${Do}
    ${GetParent} $0 $0
    ${If} $0 == ""
    ${OrIf} ${FileExists} "$0\*.*"
      ${Break}
    ${EndIf}
    StrCpy $1 $0
  ${Loop}
  ; In the same folder as before, the folders above it are those an earlier
  ; setup made.
  ${If} $1 == ""
  ${AndIf} $OldLocation == $INSTDIR
    StrCpy $1 $OldMadeParent
  ${EndIf}

  SetOutPath "$INSTDIR"
  !include "${LISTS}/install.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${START_MENU_LINK}" "$INSTDIR\tagwright.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tagwright.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ${If} $1 != ""
    WriteRegStr HKCU "${UNINSTALL_KEY}" "MadeParent" $1
  ${EndIf}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "$(SecDesktopName)" SecDesktop
  CreateShortcut "${DESKTOP_LINK}" "$INSTDIR\tagwright.exe"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "DesktopShortcut" 1
SectionEnd

Section /o "$(SecPathName)" SecPath
  Call AddToPath
SectionEnd

Function .onInit
  ReadRegStr $OldLocation HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $OldMadeParent HKCU "${UNINSTALL_KEY}" "MadeParent"
  ; An upgrade keeps the choices of the installation it replaces.
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "DesktopShortcut"
  ${IfThen} $0 = 1 ${|} !insertmacro SelectSection ${SecDesktop} ${|}
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "PathEntry"
  ${IfThen} $0 != "" ${|} !insertmacro SelectSection ${SecPath} ${|}
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/DESKTOP" $0
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecDesktop}
  ${EndIf}
  ClearErrors
  ${GetOptions} $1 "/PATH" $0
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecPath}
  ${EndIf}
FunctionEnd

; ---------------------------------------------------------------------------
; The uninstaller: takes away what the setup made, and nothing else. Files
; the user put into the folder stay, and so does the folder then.

Section "Uninstall"
  StrCpy $R0 $INSTDIR
  Call un.EnsureClosed
  !include "${LISTS}/uninstall.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  StrCpy $R0 $INSTDIR
  ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "MadeParent"
  Call un.RemoveMadeParents
  Delete "${START_MENU_LINK}"
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "DesktopShortcut"
  ${IfThen} $0 = 1 ${|} Delete "${DESKTOP_LINK}" ${|}
  Call un.RemoveFromPath
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
