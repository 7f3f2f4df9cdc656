#!/usr/bin/env bash
# check_host_calls.sh [--allow=REGEX] NM OBJECT...
#
# Fails when an object file calls the host directly: a file, directory, environment, process,
# clock or terminal call of the C library or POSIX, the C++ library's files, file system,
# clocks and standard streams, or SDL. Outside platform/ those go through the platform layer,
# the only code that knows the suite runs on Linux; the build runs this on every library and
# program outside it (cmake/HostCallCheck.cmake).
#
# It reads what the compiler left to be linked (undefined symbols, demangled), so it sees a call
# however it is spelt and never mistakes a member function, a variable or std::remove's
# algorithm for one. Prints one line per call found, naming the service to use instead.
#
# --allow names symbols a target may leave to be linked although they are host calls: code of a
# library it uses that it never reaches (the target's QUILLDEX_HOST_CALLS_ALLOWED property, with
# the reason beside it in its CMakeLists.txt).
set -u
allowed=""
case "${1:-}" in
  --allow=*) allowed="${1#--allow=}"; shift ;;
esac
nm="${1:?nm}"
shift

# Each line: an extended regular expression over a demangled symbol name, " => ", and the
# service that replaces it.
banned='
^(fopen|fopen64|freopen|freopen64|fdopen|fclose|tmpfile|tmpfile64|tmpnam|tempnam|mkstemp|mkstemp64|mkostemp|mkdtemp)$ => dos::File, dos::TextFile (platform/dos/dos.h)
^(open|open64|openat|openat64|__open_2|__open64_2|__openat_2|creat|creat64|close|read|write|pread|pread64|pwrite|pwrite64|__read_chk|__pread_chk|lseek|lseek64|ftruncate|ftruncate64|truncate|truncate64|fsync|fdatasync|flock|fcntl|fcntl64|dup|dup2|dup3|pipe|pipe2|mkfifo)$ => dos::File, dos::TextFile, dos::FileLock (platform/dos)
^(remove|rename|renameat|renameat2|unlink|unlinkat|rmdir|mkdir|mkdirat|symlink|symlinkat|link|linkat|readlink|readlinkat|chmod|fchmod|chown|fchown|lchown|utime|utimes|utimensat)$ => dos::Machine::Erase / Rename / MakeDirectory (platform/dos/dos.h)
^(opendir|fdopendir|readdir|readdir64|closedir|scandir|scandir64|ftw|nftw|stat|stat64|lstat|lstat64|fstat|fstat64|fstatat|fstatat64|__xstat|__xstat64|__lxstat|__lxstat64|__fxstat|__fxstat64|statx|access|faccessat|euidaccess|statvfs|statvfs64|fstatvfs|statfs)$ => dos::Machine::List / Exists / FreeSpace (platform/dos/dos.h)
^(chdir|fchdir|getcwd|get_current_dir_name|realpath|__realpath_chk)$ => dos::Machine::ChangeDirectory / CurrentDirectory / HostPath (platform/dos/dos.h)
^std::(basic_(i|o)?fstream|basic_filebuf)< => dos::File, dos::TextFile (platform/dos/dos.h)
^std::filesystem:: => dos::Machine file services (platform/dos/dos.h)
^(getenv|secure_getenv|__secure_getenv|setenv|unsetenv|putenv|clearenv|environ|__environ)$ => dos::Machine::GetEnv, dos::HostEnvironment (platform/dos/dos.h)
^(system|popen|pclose|fork|vfork|execl|execle|execlp|execv|execve|execvp|execvpe|fexecve|posix_spawn|posix_spawnp|wait|waitpid|waitid|wait3|wait4|kill|raise|signal|sigaction|sigprocmask|getpid|getppid|daemon|setsid)$ => dos::Machine::Run / RunHostWithInput (platform/dos/dos.h)
^(exit|_exit|_Exit|quick_exit|atexit|at_quick_exit)$ => returning from main, automation::Exit (platform/automation)
^(time|clock|clock_gettime|gettimeofday|ftime|localtime|localtime_r|gmtime|gmtime_r|mktime|timegm|ctime|ctime_r|asctime|asctime_r)$ => dos::Machine::Now (platform/dos/dos.h)
^std::chrono::(_V2::)?(system_clock|steady_clock|high_resolution_clock|file_clock):: => dos::Machine::Now, the platform clock and delays
^(sleep|usleep|nanosleep|clock_nanosleep|alarm|setitimer|timer_create)$ => the platform delays (platform/input, platform/video)
^std::this_thread::__sleep_for => the platform delays (platform/input, platform/video)
^(printf|vprintf|fprintf|vfprintf|dprintf|__printf_chk|__fprintf_chk|__vfprintf_chk|puts|fputs|fputc|putc|putchar|fwrite|fflush|perror|getchar|fgetc|getc|fgets|fread|scanf|fscanf|vscanf|stdin|stdout|stderr|isatty|ttyname|tcgetattr|tcsetattr|ioctl)$ => console:: (platform/console)
^std::(cout|cerr|clog|cin|wcout|wcerr|wclog|wcin)$ => console:: (platform/console)
^SDL_ => the screen, input and sound of platform/video and platform/input
'

# One expression for them all, so that only the few symbols it catches are looked at one by one.
any=""
while IFS= read -r rule; do
  [ -n "$rule" ] && any="${any:+$any|}(${rule%% => *})"
done <<<"$banned"

status=0
for object in "$@"; do
  symbols=$("$nm" -u -C "$object") || { echo "$object: cannot be read by $nm"; exit 2; }
  while IFS= read -r symbol; do
    [ -n "$symbol" ] || continue
    if [ -n "$allowed" ] && [[ "$symbol" =~ $allowed ]]; then continue; fi
    while IFS= read -r rule; do
      [ -n "$rule" ] || continue
      if [[ "$symbol" =~ ${rule%% => *} ]]; then
        echo "$object: calls the host: $symbol (use ${rule#* => })"
        status=1
        break
      fi
    done <<<"$banned"
  done < <(sed -n 's/^ *U //p' <<<"$symbols" | grep -E "$any")
done
exit $status
