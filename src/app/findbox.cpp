#include "app/findbox.h"

#include "model/addresslist.h"
#include "platform/displaytext.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace lantrove {

// The matches shown: the list's caption, the address and its name (shown
// between them).
class FindMatches : public QAbstractTableModel {
public:
    static constexpr int kNameColumn = 2;

    FindMatches(const std::vector<FindBox::Searched> &lists, std::function<QString(int)> caption,
                const AddressNames *names, QObject *parent)
        : QAbstractTableModel(parent), lists_(lists), caption_(std::move(caption)), names_(names)
    {
    }

    // The reset makes the view drop its current row and selection along with the old rows, so
    // search() has to choose a row again afterwards.
    void show(std::vector<AddressPlace> places)
    {
        beginResetModel();
        places_ = std::move(places);
        endResetModel();
    }
    const std::vector<AddressPlace> &places() const { return places_; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(places_.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const AddressPlace &place = places_[std::size_t(index.row())];
        if (index.column() == 0)
            return caption_(place.source);
        for (const FindBox::Searched &searched : lists_) {
            if (searched.source != place.source || place.index >= searched.list->count())
                continue;
            const QString &address = searched.list->items()[place.index];
            if (index.column() == kNameColumn)
                return names_ ? names_->name(address) : QString();
            return leftWhole(address, kMaxShownLength);
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const QString kHeaders[] = {QStringLiteral("Rubrique"), QStringLiteral("Adresse"),
                                           QStringLiteral("Nom")};
        return kHeaders[section];
    }

private:
    const std::vector<FindBox::Searched> &lists_;
    std::function<QString(int)> caption_;
    const AddressNames *names_;
    std::vector<AddressPlace> places_;
};

FindBox::FindBox(std::vector<Searched> lists, std::function<QString(int)> caption, const AddressNames *names,
                 std::function<void(AddressPlace)> go, QWidget *parent)
    : QDialog(parent), lists_(std::move(lists)), go_(std::move(go)),
      text_(new QLineEdit(this)), view_(new QTableView(this)), count_(new QLabel(this))
{
    setObjectName(QStringLiteral("FindBox"));
    setWindowTitle(QStringLiteral("Rechercher une adresse"));
    setModal(false);
    resize(720, 320);

    text_->setObjectName(QStringLiteral("FindText"));
    text_->setPlaceholderText(QStringLiteral("Une partie de l'adresse ou de son nom"));
    text_->setClearButtonEnabled(true);
    view_->setObjectName(QStringLiteral("FindMatches"));
    count_->setObjectName(QStringLiteral("FindCount"));
    // Its text changes at each keystroke: the box keeps its layout.
    count_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    search_.setNames(names);
    matches_ = new FindMatches(lists_, std::move(caption), names, this);
    view_->setModel(matches_);
    // A table lays out only the rows it shows: a hundred thousand matches
    // cost no more to show than ten.
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setShowGrid(false);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->resizeSection(0, 120);
    view_->horizontalHeader()->moveSection(FindMatches::kNameColumn, 1);
    view_->horizontalHeader()->resizeSection(FindMatches::kNameColumn, 220);

    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("&Rechercher dans toutes les rubriques et la liste de capture :"), this);
    label->setBuddy(text_);
    layout->addWidget(label);
    layout->addWidget(text_);
    layout->addWidget(view_);
    layout->addWidget(count_);

    // Any change of a list makes its part of the index stale; the next
    // keystroke, or the open box at once, makes that part anew.
    for (const Searched &searched : lists_) {
        const auto changed = [this, source = searched.source] { stale(source); };
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(searched.list, signal, this, changed);
        connect(searched.list, &QAbstractItemModel::modelReset, this, changed);
        connect(searched.list, &QAbstractItemModel::layoutChanged, this, changed);
        connect(searched.list, &QAbstractItemModel::dataChanged, this, changed);
    }
    connect(text_, &QLineEdit::textChanged, this, [this] { search(); });
    connect(view_, &QAbstractItemView::doubleClicked, this, [this] { goToCurrent(); });
    text_->installEventFilter(this);
    view_->installEventFilter(this);
    search();
}

FindBox::~FindBox() = default;

void FindBox::open()
{
    if (!indexed_ || !staleSources_.empty())
        search();
    show();
    raise();
    activateWindow();
    text_->setFocus();
    text_->selectAll();
}

void FindBox::namesChanged()
{
    staleSources_.clear();
    for (const Searched &searched : lists_)
        staleSources_.push_back(searched.source);
    // Names come by the thousand with an import: one search after them all.
    if (isVisible() && !searchQueued_) {
        searchQueued_ = true;
        QMetaObject::invokeMethod(this, [this] {
            searchQueued_ = false;
            search();
        }, Qt::QueuedConnection);
    }
}

void FindBox::stale(int source)
{
    if (std::find(staleSources_.begin(), staleSources_.end(), source) == staleSources_.end())
        staleSources_.push_back(source);
    if (isVisible())
        search();
}

void FindBox::search()
{
    if (!indexed_) {
        std::vector<AddressSearch::List> lists;
        for (const Searched &searched : lists_)
            lists.push_back({searched.source, &searched.list->items()});
        search_.index(lists);
        indexed_ = true;
    } else {
        for (const int source : staleSources_)
            search_.reindex(source);
    }
    staleSources_.clear();
    matches_->show(search_.find(text_->text()));
    const int found = matches_->rowCount();
    if (text_->text().trimmed().isEmpty())
        count_->clear();
    else if (found == 0)
        count_->setText(QStringLiteral("Aucune adresse trouvée"));
    else
        count_->setText(found == 1 ? QStringLiteral("1 adresse trouvée")
                                   : QStringLiteral("%1 adresses trouvées").arg(frenchCount(found)));
    if (found > 0)
        view_->setCurrentIndex(matches_->index(0, 0));
}

void FindBox::goToCurrent()
{
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid())
        return;
    // The box steps aside so that the address shows; Ctrl+F brings it back
    // with its text.
    const AddressPlace place = matches_->places()[std::size_t(current.row())];
    // The place was copied first and the box is hidden before go_ runs: if going there changes a
    // list, stale() only clears the flag and no search runs in the middle.
    accept();
    go_(place);
}

// Up and down in the text move among the matches; Enter goes to the one
// chosen.
bool FindBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key counts as used even when there is no match, so Enter does not travel on to the
        // dialog.
        goToCurrent();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (watched == text_) {
            // The focus stays in the text while the table moves its current row. The table has
            // this same filter, but there watched is view_, so the key falls through to the
            // table's own handling and is not sent round again.
            QCoreApplication::sendEvent(view_, event);
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lantrove
