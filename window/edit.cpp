#include "window/edit.h"

#include "number/utf8_prefix.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// Unicode's mandatory line breaks: LF, VT, FF, CR, NEL, LINE and PARAGRAPH SEPARATOR.
bool IsLineBreak(QChar character)
{
    switch (character.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

QStringView FirstLine(QStringView text)
{
    return text.first(std::find_if(text.begin(), text.end(), IsLineBreak) - text.begin());
}

bool PairStartsAt(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

// The UTF-16 length of the first `characters` code points of text; a lone surrogate is one.
qsizetype LengthOfCodePoints(QStringView text, qsizetype characters)
{
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < characters && end < text.size(); ++taken)
        end += PairStartsAt(text, end) ? 2 : 1;
    return end;
}

qsizetype CodePoints(QStringView text)
{
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size(); i += PairStartsAt(text, i) ? 2 : 1)
        ++characters;
    return characters;
}

// The local path of the one local file a drop brings, as bytes, or nothing for several files or a
// URL that names no local file: the field holds one name, which open() must be able to open.
// toLocalFile would decode the path as UTF-8, with U+FFFD for each byte that is not, and a name
// from an old archive in Latin-1 would then name no file; the URL holds the bytes themselves.
std::optional<QByteArray> DroppedFilePath(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    const QUrl& url = urls.front();
    QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // As toLocalFile gives a file on another host.
    if (!url.host().isEmpty())
        path.prepend("//" + url.host(QUrl::FullyEncoded).toLatin1());
    return path;
}

// The name as the field shows it: U+FFFD for each byte that is not part of well-formed UTF-8, so
// that the field counts its characters as the core does.
QString ShownName(std::string_view name)
{
    QString shown;
    while (!name.empty()) {
        const std::size_t length = Utf8SequenceLength(name);
        if (length == 0)
            shown += QChar::ReplacementCharacter;
        else
            shown += QString::fromUtf8(name.data(), static_cast<qsizetype>(length));
        name.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return shown;
}

// A drop of file names only ever copies them: a file manager that saw its move accepted could
// take the file away.
bool AcceptAsCopy(QDropEvent& event)
{
    if (!(event.possibleActions() & Qt::CopyAction))
        return false;
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

} // namespace

// Every change of a QLineEdit's text, whichever way it comes, ends in its validator, which may
// change it; so this is where the field's rules stand. The change is read from the text before it:
// the caret ends just after what came in, and what follows the caret was there before. With the
// caret at 0 nothing after it counts as there before.
class TEdit::TextRules : public QValidator {
public:
    explicit TextRules(QLineEdit* field) : QValidator(field), before_(field->text())
    {
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
    }

    int maxLength = 0;

    State validate(QString& text, int& caret) const override
    {
        const QStringView before(before_), after(text);
        qsizetype tail = 0;
        const qsizetype mostTail = caret > 0 ? std::min(after.size() - caret, before.size()) : 0;
        while (tail < mostTail && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        qsizetype head = 0;
        const qsizetype mostHead = std::min(before.size(), after.size()) - tail;
        while (head < mostHead && before[head] == after[head])
            ++head;
        // A pair of surrogates comes in whole or not at all.
        if (head > 0 && after[head - 1].isHighSurrogate())
            --head;
        if (tail > 0 && after[after.size() - tail].isLowSurrogate())
            --tail;

        QStringView incoming = FirstLine(after.sliced(head, after.size() - tail - head));
        if (maxLength > 0) {
            const qsizetype room = maxLength - CodePoints(after.first(head)) - CodePoints(after.last(tail));
            incoming = incoming.first(LengthOfCodePoints(incoming, std::max<qsizetype>(room, 0)));
        }
        if (head + incoming.size() + tail != after.size()) {
            QString kept;
            kept.append(after.first(head)).append(incoming).append(after.last(tail));
            caret = static_cast<int>(head + incoming.size());
            text = kept;
        }
        return Acceptable;
    }

private:
    QString before_;
};

TEdit::TEdit(QWidget* parent) : QLineEdit(parent), rules_(new TextRules(this))
{
    setValidator(rules_);
    // Qt's own limit, 32,767 UTF-16 units unless told, would cut a longer text silently; the one
    // limit a field has is its MaxLength.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, [this] { droppedName_.reset(); });
}

int TEdit::MaxLength() const
{
    return rules_->maxLength;
}

void TEdit::SetMaxLength(int characters)
{
    rules_->maxLength = characters;
}

void TEdit::SetText(const QString& text)
{
    setText(text);
    home(false);
}

QByteArray TEdit::FileName() const
{
    return droppedName_ ? *droppedName_ : QFile::encodeName(text());
}

void TEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // A style sheet, and a palette set, reach every child of the widget they are set on; the menu,
    // a child of the window instead, takes the window's.
    QMenu* menu = createStandardContextMenu();
    menu->setParent(window(), menu->windowFlags());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TEdit::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void TEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return QLineEdit::dragMoveEvent(event);
    // A dropped file replaces the whole text, so no caret marks a place to drop it at.
    if (!DroppedFilePath(*event->mimeData()) || !AcceptAsCopy(*event))
        event->ignore();
}

void TEdit::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return QLineEdit::dropEvent(event);
    const std::optional<QByteArray> path = DroppedFilePath(*event->mimeData());
    if (!path || !AcceptAsCopy(*event)) {
        event->ignore();
        return;
    }
    const std::string_view name(path->constData(), static_cast<std::size_t>(path->size()));
    selectAll();
    insert(ShownName(name));
    // Each character shown stands for one character of the name as the core counts them.
    const std::string_view taken = Utf8Prefix(name, static_cast<std::size_t>(CodePoints(text())));
    droppedName_ = QByteArray(taken.data(), static_cast<qsizetype>(taken.size()));
}
