#!/usr/bin/env python3
"""The window's timings beside a trivial SDL program, in one run (started by window_timing.sh).

Each round runs, one after the other: the trivial program (first_frame: a 640 x 480 window,
one present, the end), qdmain on its own, and the launcher with qdmain handing off to the DOS
shell and back. Every program notes its first presented frame in QUILLDEX_FRAME_STAMP (the
CLOCK_MONOTONIC moment, VmHWM and VmRSS); this script notes the moment it started each one on
the same clock. Printed: the medians of

  (a) start to the first presented frame,
  (b) a DOS hand-off round trip in a window: from the second "O" of dOs (written to the
      script) through qdmain's end, the command interpreter stand-in's shell taking "exit",
      and qdmain's start again, to its first frame,
  (c) the memory held with the first frame up (VmHWM, VmRSS),

each as a ratio to the trivial program's figure (for (b), to its start to first frame).
"""

import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def wait_for_lines(path, count, proc, timeout_s=30.0):
    """The first `count` stamp lines of path, once there; None if proc ends or time runs out."""
    deadline = time.monotonic() + timeout_s
    while True:
        try:
            with open(path) as f:
                lines = [line.split() for line in f if line.endswith("\n")]
        except FileNotFoundError:
            lines = []
        if len(lines) >= count:
            return lines[:count]
        if proc.poll() is not None or time.monotonic() >= deadline:
            return None
        time.sleep(0.0005)


def end(proc):
    """Ends a program left running (its whole process group) and waits for it."""
    if proc.poll() is None:
        try:
            os.killpg(proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


class Run:
    def __init__(self, build, root):
        self.build = build
        self.root = root
        self.stamp = os.path.join(root, "stamp")
        for d in ("home", "d"):
            os.makedirs(os.path.join(root, d), exist_ok=True)
        self.env = dict(os.environ)
        for name in ("QUILLDEX_VIDEO", "QUILLDEX_SCRIPT_FD", "QUILLDEX_TRACE", "COMSPEC",
                     "QUILLDEX_LAUNCHER"):
            self.env.pop(name, None)
        self.env.update({
            "QUILLDEX_HOME": os.path.join(root, "home"),
            "QUILLDEX_DRIVE_D": os.path.join(root, "d"),
            "QUILLDEX_CLOCK": "1995-12-21T14:30:25",
            "QUILLDEX_FRAME_STAMP": self.stamp,
            "HOME": os.path.join(root, "home"),
            "SHELL": "/bin/sh",
        })

    def start(self, argv, script=False, stdin=subprocess.DEVNULL, extra={}):
        try:
            os.unlink(self.stamp)
        except FileNotFoundError:
            pass
        env = dict(self.env)
        env.update(extra)
        pass_fds = ()
        writer = None
        if script:
            reader, writer = os.pipe()
            env["QUILLDEX_SCRIPT_FD"] = str(reader)
            pass_fds = (reader,)
        started = time.monotonic_ns()
        proc = subprocess.Popen(argv, cwd=os.path.join(self.root, "d"), env=env, stdin=stdin,
                                stdout=subprocess.DEVNULL, pass_fds=pass_fds,
                                start_new_session=True)
        if script:
            os.close(reader)
        return started, proc, writer

    def trivial(self, software=False):
        extra = {"SDL_RENDER_DRIVER": "software", "SDL_FRAMEBUFFER_ACCELERATION": "0"}
        started, proc, _ = self.start([os.path.join(self.build, "bench", "first_frame")],
                                      extra=extra if software else {})
        proc.wait()
        lines = wait_for_lines(self.stamp, 1, proc, timeout_s=0)
        if not lines:
            sys.exit("first_frame presented nothing (is there a display?)")
        return ((int(lines[0][0]) - started) / 1e6, int(lines[0][1]), int(lines[0][2]),
                int(lines[0][3]) / 1e6)

    def qdmain(self):
        started, proc, _ = self.start(
            [os.path.join(self.build, "bin", "qdmain"), "D:\\BENCH", "L@1995122114302500"])
        lines = wait_for_lines(self.stamp, 1, proc)
        end(proc)
        if not lines:
            sys.exit("qdmain presented nothing")
        return ((int(lines[0][0]) - started) / 1e6, int(lines[0][1]), int(lines[0][2]),
                int(lines[0][3]) / 1e6)

    def hand_off(self):
        shell_in_r, shell_in_w = os.pipe()
        os.write(shell_in_w, b"exit\n")
        os.close(shell_in_w)
        _, proc, script = self.start([os.path.join(self.build, "bin", "quilldex"), "D:\\BENCH"],
                                     script=True, stdin=shell_in_r)
        os.close(shell_in_r)
        try:
            if not wait_for_lines(self.stamp, 1, proc):
                sys.exit("the launcher's qdmain presented nothing")
            os.write(script, b"key O\n")
            time.sleep(0.05)  # the first O has been taken before the second is timed
            asked = time.monotonic_ns()
            os.write(script, b"key O\n")
            lines = wait_for_lines(self.stamp, 2, proc)
            if not lines:
                sys.exit("qdmain did not come back after the DOS shell")
            return (int(lines[1][0]) - asked) / 1e6, int(lines[1][3]) / 1e6
        finally:
            os.close(script)
            end(proc)

    def quick_buttons(self):
        """A pressed button is shown for ButtonBounceDelay (200 ms): a pause of the program's
        own, not part of what is measured. The settings beside QDMain say 0."""
        suite = os.path.join(self.root, "home", "drive_c", "QUILLDEX")
        os.makedirs(suite, exist_ok=True)
        with open(os.path.join(suite, "QUILLDEX.INI"), "wb") as f:
            f.write(b"[QuillDex]\r\n\r\n[General]\r\nButtonBounceDelay=0\r\n")

    def make_database(self):
        """qdmain's first run makes D:\\BENCH (its question answered), then it ends."""
        env = dict(self.env)
        env["QUILLDEX_VIDEO"] = "headless"
        env.pop("QUILLDEX_FRAME_STAMP")
        reader, writer = os.pipe()
        os.write(writer, b"key Y\nkey A\nkey M\ntype A record\nkey F2\nkey X\nkey X\n")
        os.close(writer)
        env["QUILLDEX_SCRIPT_FD"] = str(reader)
        subprocess.run([os.path.join(self.build, "bin", "qdmain"), "D:\\BENCH",
                        "L@1995122114302500"], cwd=os.path.join(self.root, "d"), env=env,
                       pass_fds=(reader,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       timeout=60)
        os.close(reader)
        if not os.path.exists(os.path.join(self.root, "d", "BENCH.QDL")):
            sys.exit("qdmain did not make the Database D:\\BENCH")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="the build directory")
    parser.add_argument("-n", type=int, default=15, help="rounds (medians are printed)")
    args = parser.parse_args()
    root = tempfile.mkdtemp(prefix="quilldex_window_timing_")
    try:
        run = Run(os.path.abspath(args.build), root)
        run.quick_buttons()
        run.make_database()
        # Not counted: the launcher lays out C:\QUILLDEX, where qdmain finds its programs.
        run.hand_off()
        trivial, software, qdmain, hand_off = [], [], [], []
        for _ in range(args.n):
            trivial.append(run.trivial())
            qdmain.append(run.qdmain())
            software.append(run.trivial(software=True))
            hand_off.append(run.hand_off())
    finally:
        shutil.rmtree(root, ignore_errors=True)

    def median(rows, i):
        return statistics.median(row[i] for row in rows)

    h = median(hand_off, 0)
    h_cpu = median(hand_off, 1)
    q_frame, q_cpu = median(qdmain, 0), median(qdmain, 3)
    q_hwm, q_rss = median(qdmain, 1), median(qdmain, 2)
    print(f"{args.n} rounds, medians. qdmain: first frame {q_frame:.1f} ms ({q_cpu:.1f} ms of"
          f" CPU), VmHWM {q_hwm / 1024:.1f} MB, VmRSS {q_rss / 1024:.1f} MB; DOS hand-off round"
          f" trip {h:.1f} ms (the restarted qdmain's CPU to its first frame {h_cpu:.1f} ms)")
    for name, rows in (("with SDL's own choice of renderer", trivial),
                       ("with SDL's software renderer on X shared memory", software)):
        t_frame, t_cpu = median(rows, 0), median(rows, 3)
        t_hwm, t_rss = median(rows, 1), median(rows, 2)
        print(f"against the trivial program {name}:")
        print(f"  (a) start to first frame   {t_frame:7.1f} ms  ratio {q_frame / t_frame:5.2f}"
              f"  (goal 1.3)   CPU {t_cpu:6.1f} ms  ratio {q_cpu / t_cpu:5.2f}")
        print(f"  (b) DOS hand-off round trip           ratio {h / t_frame:5.2f}  (goal 2.5)")
        print(f"  (c) VmHWM at first frame   {t_hwm / 1024:7.1f} MB  ratio {q_hwm / t_hwm:5.2f}"
              f"  (goal 1.2)   VmRSS {t_rss / 1024:6.1f} MB  ratio {q_rss / t_rss:5.2f}")


if __name__ == "__main__":
    main()
