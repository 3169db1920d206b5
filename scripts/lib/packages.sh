# The Debian 12 packages that the scripts need, in groups, and their installation.

packages_build=(
    ca-certificates ccache cmake g++ git mold ninja-build pkg-config python3
    libasio-dev libcurl4-openssl-dev libfmt-dev libpcre2-dev libsecret-1-dev libssl-dev libunistring-dev
    libxcb1-dev libxcb-xtest0-dev
    libcpp-httplib-dev minisign nlohmann-json3-dev
)
packages_tests=(dbus-bin dbus-daemon gnome-keyring libgmock-dev libgtest-dev openbox xvfb)
packages_bench=(curl nginx-light openssl)
packages_drive=(fuse3 rclone)
packages_lint=(clang-format-19 clang-tidy-19)
packages_windows=(dpkg-dev g++-mingw-w64-x86-64-posix libwine-dev make perl wine wine64)
packages_program=(qt6-base-dev qt6-webchannel-dev qt6-webengine-dev)
packages_sandbox=(
    dbus-bin dbus-daemon gnome-keyring libnss3-tools openssl
    fonts-inter imagemagick openbox python3-tk trayer x11-utils xcompmgr xdotool xvfb
)

as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

# install_packages NAME…: installs those that are missing.
install_packages() {
    local package missing=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}"
    # A machine may list a source that it cannot reach; the installation tells whether that matters.
    as_root apt-get update -qq || true
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The program's font and the sandbox's harness come through npm. A Node.js from elsewhere is left as it is.
install_node() {
    command -v npm >/dev/null || install_packages nodejs npm
}
