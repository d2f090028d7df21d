"""An X server of its own for a measuring script's window."""
import os, subprocess


def start_xvfb(size):
    """Starts Xvfb with one screen of SIZE (WxH) and returns (process, display).
    Xvfb picks a free display itself and writes its number once it is ready,
    so several measurements can run at once."""
    ready_r, ready_w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(ready_w), "-screen", "0", f"{size}x24",
                             "-nolisten", "tcp"], pass_fds=(ready_w,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(ready_w)
    with os.fdopen(ready_r) as ready:
        number = ready.readline().strip()
    if not number:
        xvfb.kill()
        raise SystemExit("Xvfb did not start")
    return xvfb, ":" + number
