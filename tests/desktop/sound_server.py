"""A session's sound server: PulseAudio with one sink that plays to nowhere, reached through a socket
in the session's runtime folder, so that what programs play there is heard by no one and by no
other test."""

from desktop.servers import takes_connections

SOCKET = "pulse-native"


def start_sound_server(session):
    """Starts the sound server; programs started from then on play to it."""
    sound_socket = session.path("runtime", SOCKET)
    # No default script: only the local socket, taking clients without a cookie, and one sink;
    # nothing that looks for sound hardware or asks for real-time scheduling. (As root it warns that
    # it is meant for users, and runs.)
    session.servers.start(
        "pulseaudio",
        [
            "pulseaudio",
            "-n",
            "--daemonize=no",
            "--use-pid-file=no",
            "--exit-idle-time=-1",
            "--realtime=no",
            "--high-priority=no",
            "--log-target=stderr",
            "-L",
            f"module-native-protocol-unix socket={sound_socket} auth-anonymous=1",
            "-L",
            "module-null-sink sink_name=nowhere",
        ],
        ready=takes_connections(sound_socket),
    )
    session.env["PULSE_SERVER"] = "unix:" + sound_socket
