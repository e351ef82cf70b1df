# Prints "<uri> <keyring>" for the first enabled bookworm "deb" entry of the
# apt source files given ("-" as keyring when the entry names none). One-line
# sources.list entries and deb822 .sources stanzas are both understood; an
# embedded Signed-By key is written to the file named by -v keyfile.

# Helpers: the first entry found wins; option and field names ignore case.
function lower(s) { return tolower(s) }
function emit(uri, keyring) { if (!found) { print uri, (keyring == "" ? "-" : keyring); found = 1 } }
function has_word(list, word,    n, i, parts) {
    n = split(list, parts, /[ \t]+/)
    for (i = 1; i <= n; i++) if (parts[i] == word) return 1
    return 0
}

# The end of a deb822 stanza (a blank line or the end of its file): an enabled
# stanza of type "deb" for bookworm yields its first URI, and its Signed-By,
# either a keyring's path or a key written out in the field itself (whose
# blank lines deb822 writes as " ."), which goes to keyfile.
function end_stanza(    uri, n, parts, key) {
    if (stanza_deb822 && lower(fields["enabled"]) != "no" && has_word(fields["types"], "deb") && has_word(fields["suites"], "bookworm")) {
        n = split(fields["uris"], parts, /[ \t]+/)
        uri = parts[1] == "" ? parts[2] : parts[1]
        key = fields["signed-by"]
        if (key ~ /-----BEGIN/) {
            gsub(/\n\.\n/, "\n\n", key); gsub(/\n\.$/, "\n", key); sub(/^[ \t\n]+/, "", key)
            printf "%s\n", key > keyfile; close(keyfile); key = keyfile
        }
        if (uri != "") emit(uri, key)
    }
    delete fields; current = ""; stanza_deb822 = 0
}

# Each file is read as deb822 when its name ends in .sources, otherwise as
# one-line entries.
FNR == 1 { if (prev_file != "") end_stanza(); prev_file = FILENAME; deb822 = FILENAME ~ /\.sources$/ }

# deb822: "Field: value" lines, with continuation lines indented beneath them;
# comments start with "#"; a blank line ends the stanza.
deb822 {
    if ($0 ~ /^[ \t]*$/) { end_stanza(); next }
    if ($0 ~ /^#/) next
    if ($0 ~ /^[ \t]/ && current != "") { line = $0; sub(/^[ \t]+/, "", line); fields[current] = fields[current] "\n" line; next }
    if (match($0, /^[A-Za-z0-9-]+:/)) {
        current = lower(substr($0, 1, RLENGTH - 1)); value = substr($0, RLENGTH + 1)
        sub(/^[ \t]+/, "", value); sub(/[ \t]+$/, "", value)
        fields[current] = value; stanza_deb822 = 1
    }
    next
}

# One-line entries: "deb [option=value ...] uri suite component...", of which
# only the signed-by option matters here.
{
    line = $0; sub(/#.*/, "", line)
    n = split(line, w, /[ \t]+/); i = 1
    if (w[1] == "") i = 2
    if (w[i] != "deb") next
    i++; keyring = ""
    if (substr(w[i], 1, 1) == "[") {
        opts = ""
        while (i <= n) { opts = opts " " w[i]; if (w[i] ~ /\]$/) { i++; break } i++ }
        gsub(/[\[\]]/, " ", opts)
        m = split(opts, o, /[ \t]+/)
        for (j = 1; j <= m; j++) if (lower(o[j]) ~ /^signed-by=/) keyring = substr(o[j], 11)
    }
    if (w[i + 1] == "bookworm") emit(w[i], keyring)
}
END { end_stanza() }
