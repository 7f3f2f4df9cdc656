@ECHO OFF
REM QuillDex compressed backup: %1 is the archive, %2 the Database without extension.
PKZIP %1 %2.QDL %2.QDI %2.QDD
