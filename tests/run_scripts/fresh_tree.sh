# Sourced (bash) by what tries the tree as a fresh clone would have it:
#   . path/to/tests/run_scripts/fresh_tree.sh
#   fresh_tree SOURCE_DIR DEST_DIR
# copies into DEST_DIR what git tracks in SOURCE_DIR, with the new files not
# yet committed (not those git ignores: build folders, node_modules); a
# tree that is no git checkout (an unpacked archive) is copied without its
# build folders.
fresh_tree() {
    local source=$1 dest=$2
    mkdir -p "$dest"
    if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
        (cd "$source" && git ls-files -z --cached --others --exclude-standard |
            tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$dest"
    else
        tar -C "$source" --exclude='./build*' --exclude=./out --exclude=./tests/web/node_modules -cf - . |
            tar -xf - -C "$dest"
    fi
}
