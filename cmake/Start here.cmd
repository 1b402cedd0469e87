@echo off
rem Opens Quorvantixel in a console of 80 x 25 in a folder of your own, where your results
rem files, reports and settings stay: Documents\Quorvantixel. The first start makes the
rem folder and copies the samples into it, as "quorvantixel samples" does.
setlocal
set "QV_FOLDER=%USERPROFILE%\Documents\Quorvantixel"
if not exist "%QV_FOLDER%\" (
  mkdir "%QV_FOLDER%"
  pushd "%QV_FOLDER%"
  "%~dp0quorvantixel.exe" samples
  popd
)
cd /d "%QV_FOLDER%"
mode con: cols=80 lines=25
title Quorvantixel
"%~dp0quorvantixel.exe"
