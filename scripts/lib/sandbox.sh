# Getting the sandbox ready to start. Needs packages.sh, and the checkout as the working folder.

prepare_sandbox() {
    install_packages "${packages_build[@]}" "${packages_program[@]}" "${packages_sandbox[@]}" "${packages_drive[@]}"
    install_node
    if [[ ! sandbox/node_modules/.package-lock.json -nt sandbox/package-lock.json ]]; then
        (cd sandbox && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    fi
    # A caller that runs the sandbox on a build folder of its own has built the programs there.
    [[ -z ${TESSOLAR_SANDBOX_BIN:-} ]] || return 0
    [[ -f build/release/build.ninja ]] || cmake --preset release
    cmake --build build/release --target tessolar-sandbox tessolar-sandbox-service tessolar-engine
}
