# The release notes of NEWS.md, made into the AppStream metainfo's releases and the Debian changelog,
# so that neither says anything NEWS.md does not.
#
# NEWS.md lists the releases newest first, each under a heading "## VERSION (YYYY-MM-DD)" and made of
# items: a line "- text" starts one, and lines indented by two spaces go on with it. What comes before
# the first heading is the file's title.
#
# numeri_release_notes(NEWS_FILE VERSION MAINTAINER) sets in the caller's scope
#   NUMERI_RELEASE_DATE       the newest release's date, YYYY-MM-DD
#   NUMERI_METAINFO_RELEASES  the <release> elements, indented for the metainfo's <releases>
#   NUMERI_DEBIAN_CHANGELOG   the Debian changelog, an entry per release signed by MAINTAINER
# and stops with an error where the file breaks that form or its newest release is not VERSION.
# The text is walked line by line with string(FIND) rather than as a CMake list, in which a ";" or a
# "[" of the notes would split or join lines.

# Debian's changelog date of a day, at noon UTC: "Fri, 18 Dec 2026 12:00:00 +0000".
function(_numeri_changelog_date year month day result)
    math(EXPR month_index "${month} - 1")
    # Sakamoto's rule for the day of the week, 0 being Sunday.
    set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    list(GET month_offsets ${month_index} month_offset)
    set(y ${year})
    if(month LESS 3)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${month_offset} + ${day}) % 7")
    set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET weekday_names ${weekday} weekday_name)
    list(GET month_names ${month_index} month_name)
    if(day LESS 10)
        set(day "0${day}")
    endif()
    set(${result} "${weekday_name}, ${day} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

# The item being read, as a metainfo <li>.
macro(_numeri_end_item)
    if(NOT item STREQUAL "")
        string(REPLACE "&" "&amp;" item "${item}")
        string(REPLACE "<" "&lt;" item "${item}")
        string(REPLACE ">" "&gt;" item "${item}")
        string(APPEND release_items "          <li>${item}</li>\n")
        set(item "")
    endif()
endmacro()

# The release being read, as a metainfo <release> and a changelog entry.
macro(_numeri_end_release)
    _numeri_end_item()
    if(NOT release_version STREQUAL "")
        if(release_items STREQUAL "")
            message(FATAL_ERROR "${news_file}: release ${release_version} has no items")
        endif()
        if(NOT metainfo_releases STREQUAL "")
            string(APPEND metainfo_releases "\n")
            string(APPEND changelog "\n")
        endif()
        string(APPEND metainfo_releases
            "    <release version=\"${release_version}\" date=\"${release_date}\">\n"
            "      <description>\n"
            "        <ul>\n"
            "${release_items}"
            "        </ul>\n"
            "      </description>\n"
            "    </release>")
        string(APPEND changelog
            "numeri (${release_version}) unstable; urgency=medium\n\n"
            "${changelog_items}\n"
            " -- ${maintainer}  ${changelog_date}\n")
    endif()
endmacro()

function(numeri_release_notes news_file version maintainer)
    file(READ "${news_file}" text)
    set(metainfo_releases "")
    set(changelog "")
    set(newest_version "")
    set(newest_date "")
    set(release_version "")
    set(item "")
    set(line_number 0)
    while(NOT text STREQUAL "")
        string(FIND "${text}" "\n" line_end)
        if(line_end EQUAL -1)
            set(line "${text}")
            set(text "")
        else()
            string(SUBSTRING "${text}" 0 ${line_end} line)
            math(EXPR next_line "${line_end} + 1")
            string(SUBSTRING "${text}" ${next_line} -1 text)
        endif()
        math(EXPR line_number "${line_number} + 1")

        if(line MATCHES "^## ([0-9]+(\\.[0-9]+)*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
            _numeri_end_release()
            set(release_version "${CMAKE_MATCH_1}")
            set(release_date "${CMAKE_MATCH_3}-${CMAKE_MATCH_4}-${CMAKE_MATCH_5}")
            set(year "${CMAKE_MATCH_3}")
            set(month "${CMAKE_MATCH_4}")
            set(day "${CMAKE_MATCH_5}")
            # Without the leading zero, which math() would not take.
            string(REGEX REPLACE "^0" "" month "${month}")
            string(REGEX REPLACE "^0" "" day "${day}")
            if(month LESS 1 OR month GREATER 12 OR day LESS 1 OR day GREATER 31)
                message(FATAL_ERROR "${news_file}:${line_number}: no such date: ${release_date}")
            endif()
            _numeri_changelog_date(${year} ${month} ${day} changelog_date)
            if(newest_version STREQUAL "")
                set(newest_version "${release_version}")
                set(newest_date "${release_date}")
            endif()
            set(release_items "")
            set(changelog_items "")
        elseif(release_version STREQUAL "" OR line STREQUAL "")
            # The title, or a blank line.
        elseif(line MATCHES "^- (.+)$")
            _numeri_end_item()
            set(item "${CMAKE_MATCH_1}")
            string(APPEND changelog_items "  * ${CMAKE_MATCH_1}\n")
        elseif(NOT item STREQUAL "" AND line MATCHES "^  ([^ ].*)$")
            string(APPEND item " ${CMAKE_MATCH_1}")
            string(APPEND changelog_items "    ${CMAKE_MATCH_1}\n")
        else()
            message(FATAL_ERROR "${news_file}:${line_number}: neither a release heading \"## VERSION (YYYY-MM-DD)\", "
                "an item \"- text\" nor an item's next line \"  text\": ${line}")
        endif()
    endwhile()
    _numeri_end_release()

    if(newest_version STREQUAL "")
        message(FATAL_ERROR "${news_file} holds no release \"## VERSION (YYYY-MM-DD)\"")
    endif()
    if(NOT newest_version STREQUAL version)
        message(FATAL_ERROR "The newest release in ${news_file} is ${newest_version}, but the project's version is "
            "${version}: write that release's notes at the top of ${news_file}")
    endif()
    set(NUMERI_RELEASE_DATE "${newest_date}" PARENT_SCOPE)
    set(NUMERI_METAINFO_RELEASES "${metainfo_releases}" PARENT_SCOPE)
    set(NUMERI_DEBIAN_CHANGELOG "${changelog}" PARENT_SCOPE)
endfunction()
