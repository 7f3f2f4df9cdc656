@ECHO OFF
REM QuillDex compressed backup: %1 is the archive, %2 the Database without extension.
PKZIP %1 %2.QDL %2.QDI %2.QDD
IF ERRORLEVEL 1 GOTO FAILED
GOTO END
:FAILED
ECHO.
ECHO PKZIP COULD NOT MAKE THE BACKUP ARCHIVE %1
ECHO The database itself is unchanged; the old archive, if any, is kept.
PAUSE
:END
