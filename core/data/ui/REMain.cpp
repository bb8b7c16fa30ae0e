/*
 * Builds the report window: a theme list, a ruler and a rich text editor, with a tool bar, menus
 * and status panels. Commands that concern the report's content go to the model, which reaches the
 * text through an adapter translating between Qt's document and the model's paragraphs and runs.
 * Formatting commands act on the editor directly. Editor signals lead back to SelectionChange and
 * EditingChanged, which refresh the buttons, ruler and panels; the Updating flag keeps that
 * refresh from being taken for user input. Indents are whole points in the model and ruler, pixels
 * in the Qt document.
 */
#include "core/data/ui/REMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "platform/qt/QtPort.h"

namespace varnel::data {

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

// A QPointer turns null by itself when the window is destroyed, so FrmAnalysisReport() cannot
// return a dangling pointer. The window built last is the one it gives.
QPointer<TFrmAnalysisReport> Instance;

// Points to pixels and back, 4/3 of a pixel a point.
qreal PointsToPixels(int points) { return points * 4.0 / 3.0; }
// Rounded to the nearest point, so whole points survive the trip through pixels: 10 points become
// 13.33 pixels and come back as 10. Truncation could lose a point.
int PixelsToPoints(qreal pixels) { return static_cast<int>(std::lround(pixels * 3.0 / 4.0)); }

QFont ReportFont() {
  QFont f(QString::fromUtf8(ReportFontName));
  f.setStyleHint(QFont::TypeWriter);
  f.setPointSizeF(ReportFontSize);
  return f;
}

// Passed explicitly with inserted lines, so that they do not inherit bold type or another size
// from the text before them.
QTextCharFormat ReportCharFormat() {
  QTextCharFormat f;
  f.setFont(ReportFont());
  return f;
}

}  // namespace

// The editor: dropped files go to the report instead of into the text.
class TReportTextEdit : public QTextEdit {
 public:
  explicit TReportTextEdit(TFrmAnalysisReport* report) : QTextEdit(report), Report(report) {}

 protected:
  // Web addresses and a null source give an empty list, which both overrides below take as the
  // sign to fall back on the ordinary text handling.
  static std::vector<std::string> LocalFiles(const QMimeData* mime) {
    std::vector<std::string> files;
    if (mime && mime->hasUrls())
      for (const QUrl& u : mime->urls())
        if (u.isLocalFile()) files.push_back(FromQ(u.toLocalFile()));
    return files;
  }
  // Files must be declared insertable here, or the editor could refuse the drag before
  // insertFromMimeData is reached.
  bool canInsertFromMimeData(const QMimeData* source) const override {
    return !LocalFiles(source).empty() || QTextEdit::canInsertFromMimeData(source);
  }
  // Pasting takes this path as well as dropping, so files copied to the clipboard are also handed
  // to the report.
  void insertFromMimeData(const QMimeData* source) override {
    auto files = LocalFiles(source);
    if (!files.empty()) Report->DropFiles(files);
    else QTextEdit::insertFromMimeData(source);
  }

 private:
  TFrmAnalysisReport* Report;
};

namespace {

// The report's editor as the report model sees it.
class TQtReportEditor : public TReportEditor {
 public:
  explicit TQtReportEditor(QTextEdit* edit) : Edit(edit) {}

  // Walks the blocks as paragraphs and their fragments as runs. A Qt document has at least one
  // block even when empty, hence the early return: an empty editor gives no paragraphs, not one
  // blank one.
  TRichDocument Document() const override {
    TRichDocument doc;
    QTextDocument* d = Edit->document();
    if (d->isEmpty()) return doc;
    const QFont base = d->defaultFont();
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
      TRichParagraph p;
      const QTextBlockFormat bf = b.blockFormat();
      const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
      p.Alignment = a & Qt::AlignHCenter   ? TParaAlignment::Center
                    : a & Qt::AlignRight   ? TParaAlignment::Right
                    : a & Qt::AlignJustify ? TParaAlignment::Justify
                                           : TParaAlignment::Left;
      // Qt stores the margin of the following lines and an offset for the first; the model stores
      // the first line's indent and the distance from it to the others. With FirstIndent 20 and
      // LeftIndent 10, the margin is 30 points and the text indent -10, so 30 - 10 gives back 20
      // here.
      p.FirstIndent = PixelsToPoints(bf.leftMargin() + bf.textIndent());
      p.LeftIndent = PixelsToPoints(-bf.textIndent());
      p.RightIndent = PixelsToPoints(bf.rightMargin());
      p.Bullet = b.textList() != nullptr;
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (!f.isValid()) continue;
        const QTextCharFormat cf = f.charFormat();
        TRichRun r;
        r.Text = FromQ(f.text());
        r.Bold = cf.fontWeight() >= QFont::Bold;
        r.Italic = cf.fontItalic();
        r.Underline = cf.fontUnderline();
        // A fragment without a size of its own reports 0 and takes the document's default; the
        // family is handled likewise.
        r.Size = cf.fontPointSize() > 0 ? cf.fontPointSize() : base.pointSizeF();
        const QStringList families = cf.fontFamilies().toStringList();
        r.Font = FromQ(families.isEmpty() ? base.family() : families.first());
        // Qt also splits fragments on attributes the model does not keep, such as colour.
        // Neighbours equal in all five kept attributes are joined, so the model gets no needless
        // runs.
        TRichRun* last = p.Runs.empty() ? nullptr : &p.Runs.back();
        if (last && last->Bold == r.Bold && last->Italic == r.Italic && last->Underline == r.Underline &&
            last->Size == r.Size && last->Font == r.Font)
          last->Text += r.Text;
        else
          p.Runs.push_back(std::move(r));
      }
      doc.Paragraphs.push_back(std::move(p));
    }
    return doc;
  }

  // Replaces the whole text without counting as an edit: the modified flag is saved first and
  // restored last, because clearing and inserting both change it. Switching undo off also empties
  // its history, so the user cannot undo back into the previous document.
  void SetDocument(const TRichDocument& doc) override {
    const bool modified = Edit->document()->isModified();
    QTextDocument* d = Edit->document();
    d->setUndoRedoEnabled(false);
    d->clear();
    QTextCursor c(d);
    QTextList* list = nullptr;
    for (size_t i = 0; i < doc.Paragraphs.size(); ++i) {
      const TRichParagraph& p = doc.Paragraphs[i];
      QTextBlockFormat bf;
      switch (p.Alignment) {
        case TParaAlignment::Left: bf.setAlignment(Qt::AlignLeft); break;
        case TParaAlignment::Center: bf.setAlignment(Qt::AlignHCenter); break;
        case TParaAlignment::Right: bf.setAlignment(Qt::AlignRight); break;
        case TParaAlignment::Justify: bf.setAlignment(Qt::AlignJustify); break;
      }
      // The inverse of the conversion in Document(): the margin is the sum of both indents, and
      // the negative text indent pulls the first line back by LeftIndent.
      bf.setLeftMargin(PointsToPixels(p.FirstIndent + p.LeftIndent));
      bf.setTextIndent(-PointsToPixels(p.LeftIndent));
      bf.setRightMargin(PointsToPixels(p.RightIndent));
      // The cleared document still has one empty block. The first paragraph reuses it; inserting a
      // block there would leave a blank line at the top.
      if (i == 0) c.setBlockFormat(bf);
      else c.insertBlock(bf, ReportCharFormat());
      if (p.Bullet) {
        // Consecutive bulleted paragraphs share one list; a plain paragraph resets the pointer, so
        // the next bullet starts a new one.
        if (list) list->add(c.block());
        else list = c.createList(QTextListFormat::ListDisc);
      } else {
        list = nullptr;
      }
      for (const auto& r : p.Runs) {
        QTextCharFormat cf;
        cf.setFontFamilies({ToQ(r.Font)});
        cf.setFontPointSize(r.Size);
        cf.setFontWeight(r.Bold ? QFont::Bold : QFont::Normal);
        cf.setFontItalic(r.Italic);
        cf.setFontUnderline(r.Underline);
        c.insertText(ToQ(r.Text), cf);
      }
    }
    d->setUndoRedoEnabled(true);
    d->setModified(modified);
  }

  // An empty document gives no lines instead of the single empty one its lone block would produce.
  std::vector<std::string> Lines() const override {
    std::vector<std::string> lines;
    QTextDocument* d = Edit->document();
    if (d->isEmpty()) return lines;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) lines.push_back(FromQ(b.text()));
    return lines;
  }

  // Goes through SetDocument, so the modified flag is kept and the undo history is emptied here
  // too.
  void SetLines(const std::vector<std::string>& lines) override { SetDocument(TRichDocument::FromLines(lines)); }

  void Append(const std::string& line) override {
    QTextDocument* d = Edit->document();
    QScrollBar* bar = Edit->verticalScrollBar();
    // Measured before the insertion, which raises the maximum. The view follows new lines only if
    // it was within 4 pixels of the bottom: with a maximum of 500, a value of 497 follows, while
    // 400 stays put so that a reader is not pulled away.
    const bool atEnd = bar->value() >= bar->maximum() - 4;
    QTextCursor c(d);
    c.movePosition(QTextCursor::End);
    // Inserted as plain text: a line that looks like markup is shown as written.
    if (!d->isEmpty()) c.insertBlock(QTextBlockFormat(), ReportCharFormat());
    c.insertText(ToQ(line), ReportCharFormat());
    if (atEnd) bar->setValue(bar->maximum());
  }

  bool Modified() const override { return Edit->document()->isModified(); }
  void SetModified(bool modified) override { Edit->document()->setModified(modified); }
  void SetReadOnly(bool readOnly) override { Edit->setReadOnly(readOnly); }
  void Focus() override { Edit->setFocus(); }

 private:
  QTextEdit* Edit;
};

}  // namespace

// ------------------------------------------------------------------- window

TFrmAnalysisReport::TFrmAnalysisReport(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FrmAnalysisReport"));
  setWindowTitle(QStringLiteral("Analysis Report"));
  // Closing only hides the window, so the report's text and themes are still there when it is
  // shown again.
  setAttribute(Qt::WA_DeleteOnClose, false);

  Text = new TReportTextEdit(this);
  Text->setObjectName(QStringLiteral("Editor"));
  Text->document()->setDefaultFont(ReportFont());
  Text->setCurrentFont(ReportFont());
  Text->setLineWrapMode(QTextEdit::NoWrap);
  Text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text->setAcceptRichText(true);
  // The text keeps 6 pixels from the editor's left and right edges.
  Text->document()->setDocumentMargin(6);

  // Setting the editor up is not an edit of the report.
  Text->document()->setUndoRedoEnabled(false);
  Text->document()->setUndoRedoEnabled(true);
  Text->document()->setModified(false);

  // The order matters: the adapter needs the editor, and the model keeps a reference to the
  // adapter.
  EditorAdapter = std::make_unique<TQtReportEditor>(Text);
  Model = std::make_unique<TAnalysisReport>(*EditorAdapter);

  RulerBar = new TReportRuler(this);
  Themes = new QListWidget(this);
  Themes->setObjectName(QStringLiteral("ThemeList"));
  connect(Themes, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ClickTheme(Themes->row(item)); });

  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  rightLayout->addWidget(RulerBar);
  rightLayout->addWidget(Text);
  auto* split = new QSplitter(this);
  split->addWidget(Themes);
  split->addWidget(right);
  // Only the editor side stretches, so widening the window leaves the theme list at its width.
  split->setStretchFactor(1, 1);
  split->setSizes({120, 600});
  setCentralWidget(split);

  const int widths[3] = {120, 60, 50};
  for (int i = 0; i < 3; ++i) {
    Panels[i] = new QLabel(this);
    Panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    Panels[i]->setFixedWidth(widths[i]);
    if (i == 1) Panels[i]->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(Panels[i]);
  }

  // Comes after the editor is created, since the actions connect to its slots, and before the
  // connections below, whose handlers use the actions.
  BuildActions();

  connect(Text, &QTextEdit::cursorPositionChanged, this, &TFrmAnalysisReport::SelectionChange);
  connect(Text, &QTextEdit::selectionChanged, this, &TFrmAnalysisReport::SelectionChange);
  connect(Text, &QTextEdit::currentCharFormatChanged, this, &TFrmAnalysisReport::SelectionChange);
  connect(Text, &QTextEdit::textChanged, this, &TFrmAnalysisReport::EditingChanged);
  connect(Text->document(), &QTextDocument::modificationChanged, this, &TFrmAnalysisReport::EditingChanged);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TFrmAnalysisReport::ClipboardChanged);

  setAcceptDrops(true);
  // No signal has announced the initial state yet, so the three handlers are run once by hand to
  // set the buttons, ruler and panels.
  SelectionChange();
  EditingChanged();
  ClipboardChanged();
  Instance = this;
}

TFrmAnalysisReport::~TFrmAnalysisReport() {
  // The model refers to the editor adapter: free it first.
  Model.reset();
  EditorAdapter.reset();
}

// Null until a window has been built and again after it is destroyed; callers must check.
TFrmAnalysisReport* FrmAnalysisReport() { return Instance.data(); }

QTextEdit* TFrmAnalysisReport::TextEditor() const { return Text; }

// A panel number outside 0 to 2 gives an empty string.
QString TFrmAnalysisReport::StatusText(int panel) const {
  return panel >= 0 && panel < 3 ? Panels[panel]->text() : QString();
}

void TFrmAnalysisReport::BuildActions() {
  auto* bar = addToolBar(QStringLiteral("Formatting"));
  bar->setObjectName(QStringLiteral("ToolBar"));
  // SP_CustomBase serves as the mark for "no icon", so actions created without a third argument
  // show their text.
  auto act = [&](const char* name, const QString& text, QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    if (icon != QStyle::SP_CustomBase) a->setIcon(style()->standardIcon(icon));
    return a;
  };

  OpenAct = act("OpenButton", QStringLiteral("&Open a report..."), QStyle::SP_DialogOpenButton);
  SaveAct = act("SaveButton", QStringLiteral("&Save a report"), QStyle::SP_DialogSaveButton);
  PrintAct = act("PrintButton", QStringLiteral("&Print"));
  PrintAct->setVisible(false);
  UndoAct = act("UndoButton", QStringLiteral("&Undo"), QStyle::SP_ArrowBack);
  CutAct = act("CutButton", QStringLiteral("&Cut"));
  CopyAct = act("CopyButton", QStringLiteral("C&opy"));
  PasteAct = act("PasteButton", QStringLiteral("&Paste"));
  BoldAct = act("BoldButton", QStringLiteral("B"));
  ItalicAct = act("ItalicButton", QStringLiteral("I"));
  UnderlineAct = act("UnderlineButton", QStringLiteral("U"));
  LeftAct = act("LeftAlign", QStringLiteral("Left"));
  CenterAct = act("CenterAlign", QStringLiteral("Center"));
  RightAct = act("RightAlign", QStringLiteral("Right"));
  BulletsAct = act("BulletsButton", QStringLiteral("Bullets"));
  for (QAction* a : {BoldAct, ItalicAct, UnderlineAct, LeftAct, CenterAct, RightAct, BulletsAct}) a->setCheckable(true);
  QFont f = BoldAct->font();
  f.setBold(true);
  BoldAct->setFont(f);
  // The group is exclusive: checking one alignment unchecks the others, and SelectionChange relies
  // on this by checking just one.
  auto* align = new QActionGroup(this);
  for (QAction* a : {LeftAct, CenterAct, RightAct}) align->addAction(a);

  connect(OpenAct, &QAction::triggered, this, &TFrmAnalysisReport::FileOpen);
  connect(SaveAct, &QAction::triggered, this, &TFrmAnalysisReport::FileSave);
  connect(UndoAct, &QAction::triggered, Text, &QTextEdit::undo);
  connect(CutAct, &QAction::triggered, Text, &QTextEdit::cut);
  connect(CopyAct, &QAction::triggered, Text, &QTextEdit::copy);
  connect(PasteAct, &QAction::triggered, Text, &QTextEdit::paste);
  // The style buttons change the selection, or the attributes of what is typed next.
  connect(BoldAct, &QAction::triggered, this, [this](bool on) {
    if (Updating) return;
    QTextCharFormat cf;
    cf.setFontWeight(on ? QFont::Bold : QFont::Normal);
    // Merging changes the weight alone; size, family and the other styles in a mixed selection
    // stay as they are. The handlers below work the same way.
    Text->mergeCurrentCharFormat(cf);
  });
  connect(ItalicAct, &QAction::triggered, this, [this](bool on) {
    if (Updating) return;
    QTextCharFormat cf;
    cf.setFontItalic(on);
    Text->mergeCurrentCharFormat(cf);
  });
  connect(UnderlineAct, &QAction::triggered, this, [this](bool on) {
    if (Updating) return;
    QTextCharFormat cf;
    cf.setFontUnderline(on);
    Text->mergeCurrentCharFormat(cf);
  });
  connect(LeftAct, &QAction::triggered, this, [this] { SetAlignment(Qt::AlignLeft); });
  connect(CenterAct, &QAction::triggered, this, [this] { SetAlignment(Qt::AlignHCenter); });
  connect(RightAct, &QAction::triggered, this, [this] { SetAlignment(Qt::AlignRight); });
  connect(BulletsAct, &QAction::triggered, this, &TFrmAnalysisReport::ToggleBullets);

  FontSize = new QSpinBox(this);
  FontSize->setObjectName(QStringLiteral("FontSize"));
  FontSize->setRange(1, 400);
  connect(FontSize, &QSpinBox::valueChanged, this, [this](int size) {
    // setValue in SelectionChange emits this signal too. Without the guard, merely moving the
    // caret would write the rounded size into the text, turning 10.5 into 11.
    if (Updating) return;
    QTextCharFormat cf;
    cf.setFontPointSize(size);
    Text->mergeCurrentCharFormat(cf);
  });

  bar->addAction(OpenAct);
  bar->addAction(SaveAct);
  bar->addAction(PrintAct);
  bar->addSeparator();
  bar->addAction(UndoAct);
  bar->addSeparator();
  bar->addAction(CutAct);
  bar->addAction(CopyAct);
  bar->addAction(PasteAct);
  bar->addSeparator();
  bar->addWidget(FontSize);
  bar->addSeparator();
  bar->addAction(BoldAct);
  bar->addAction(ItalicAct);
  bar->addAction(UnderlineAct);
  bar->addSeparator();
  bar->addAction(LeftAct);
  bar->addAction(CenterAct);
  bar->addAction(RightAct);
  bar->addSeparator();
  bar->addAction(BulletsAct);

  // The window's menu offers the same commands as the tool bar; printing
  // and page setup do nothing.
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  // The menus share the tool bar's action objects, so enabling or disabling one changes both
  // places.
  file->addAction(OpenAct);
  file->addAction(SaveAct);
  file->addSeparator();
  QAction* print = file->addAction(QStringLiteral("&Print"));
  print->setObjectName(QStringLiteral("PrintItem"));
  QAction* setup = file->addAction(QStringLiteral("Page s&etup"));
  setup->setObjectName(QStringLiteral("PageSetupItem"));
  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->addAction(UndoAct);
  edit->addSeparator();
  edit->addAction(CutAct);
  edit->addAction(CopyAct);
  edit->addAction(PasteAct);
}

void TFrmAnalysisReport::ConnectToPort(platform::qt::QtPort& port, bool pumpMessages) {
  Model->PumpOnAppend = pumpMessages;
  // The port may keep the sink longer than the window lives. The guarded pointer then makes it
  // drop the lines instead of calling a destroyed object.
  QPointer<TFrmAnalysisReport> self(this);
  port.SetReportSink([self](const std::string& line) {
    if (self) self->AppendLine(line);
  });
}

void TFrmAnalysisReport::AppendLine(const std::string& line) { Model->Append(line); }

// The model and the list are extended together and in the same order, because ClickTheme uses the
// list row as the index of the theme in the model.
void TFrmAnalysisReport::AddTheme(const std::string& caption, const std::vector<std::string>& lines) {
  Model->AddTheme(caption, lines);
  AddThemeItem(caption);
  // Inside an MDI area it is the surrounding sub-window that gets minimized, so that one is
  // restored; a free-standing window restores itself.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showNormal();
  else if (isMinimized()) showNormal();
}

void TFrmAnalysisReport::ClickTheme(int index) {
  Model->ClickTheme(index);
  SelectionChange();
}

void TFrmAnalysisReport::RefreshThemeList() {
  // Themes read from a report file replace the list; otherwise it stays as
  // it is, with its ticks.
  bool same = Themes->count() == static_cast<int>(Model->Themes.size());
  // The counts are compared first, which keeps the index within the model's themes; the loop then
  // stops at the first caption that differs.
  for (int i = 0; same && i < Themes->count(); ++i)
    same = Themes->item(i)->text() == ToQ(Model->Themes[static_cast<size_t>(i)].Caption);
  if (same) return;
  Themes->clear();
  for (const auto& t : Model->Themes) AddThemeItem(t.Caption);
}

// Giving the list as parent appends the item and hands over its ownership. The check state must be
// set as well as the flag, since Qt draws no check box for an item without one.
void TFrmAnalysisReport::AddThemeItem(const std::string& caption) {
  auto* item = new QListWidgetItem(ToQ(caption), Themes);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
}

// The refreshes run whatever the outcome of the opening; if the themes are unchanged,
// RefreshThemeList leaves the list and its ticks alone.
void TFrmAnalysisReport::FileOpen() {
  Model->Open();
  RefreshThemeList();
  SelectionChange();
}

void TFrmAnalysisReport::FileSave() { Model->Save(); }

// Shared by files dropped on the editor, through insertFromMimeData, and by those dropped
// elsewhere on the window, through dropEvent.
void TFrmAnalysisReport::DropFiles(const std::vector<std::string>& files) {
  Model->DropFiles(files);
  RefreshThemeList();
  SelectionChange();
}

// Makes the ruler, buttons, size box and caret panel match the caret's position. Updating stays
// true throughout, so that controls set here do not format the text in turn.
void TFrmAnalysisReport::SelectionChange() {
  Updating = true;
  const QTextCursor c = Text->textCursor();
  const QTextBlockFormat bf = c.blockFormat();
  RulerBar->SetIndents(PixelsToPoints(bf.leftMargin() + bf.textIndent()), PixelsToPoints(-bf.textIndent()),
                       PixelsToPoints(bf.rightMargin()));
  const QTextCharFormat cf = Text->currentCharFormat();
  BoldAct->setChecked(cf.fontWeight() >= QFont::Bold);
  ItalicAct->setChecked(cf.fontItalic());
  UnderlineAct->setChecked(cf.fontUnderline());
  BulletsAct->setChecked(c.currentList() != nullptr);
  const qreal size = cf.fontPointSize() > 0 ? cf.fontPointSize() : Text->document()->defaultFont().pointSizeF();
  FontSize->setValue(static_cast<int>(std::lround(size)));
  // Justified text has no button of its own and shows as Left, like text with no alignment set.
  const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
  (a & Qt::AlignHCenter ? CenterAct : a & Qt::AlignRight ? RightAct : LeftAct)->setChecked(true);
  // Qt counts blocks and positions from 0, the display from 1: a caret at the very start is passed
  // as 1, 1.
  Panels[0]->setText(ToQ(ReportCaretText(c.blockNumber() + 1, c.positionInBlock() + 1)));
  CopyAct->setEnabled(c.hasSelection());
  CutAct->setEnabled(c.hasSelection());
  Updating = false;
}

// Runs on text changes and on changes of the modified flag alone, so the panel also clears when
// the model resets the flag without touching the text.
void TFrmAnalysisReport::EditingChanged() {
  Panels[1]->setText(Text->document()->isModified() ? QStringLiteral("Modified") : QString());
  UndoAct->setEnabled(Text->document()->isUndoAvailable());
}

void TFrmAnalysisReport::ClipboardChanged() {
  // What the clipboard holds is asked, never its text: a copy of a million
  // rules would be converted whole (three times its size) at each change.
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // hasText and hasHtml look only at which formats are offered, so no content is converted. A
  // read-only editor keeps Paste disabled.
  PasteAct->setEnabled(!Text->isReadOnly() && data &&
                       (data->hasText() || data->hasHtml() ||
                        data->hasFormat(QStringLiteral("application/x-qrichtext"))));
}

void TFrmAnalysisReport::SetAlignment(Qt::Alignment alignment) {
  if (!Updating) Text->setAlignment(alignment);
}

void TFrmAnalysisReport::ToggleBullets(bool on) {
  if (Updating) return;
  QTextCursor c = Text->textCursor();
  if (on) {
    // A caret already inside a list is left alone, so no second list is created over the first.
    if (!c.currentList()) c.createList(QTextListFormat::ListDisc);
  } else if (QTextList* list = c.currentList()) {
    // Only the caret's paragraph leaves the list; the other items keep their bullets.
    list->remove(c.block());
    // Fetched after the removal, so that this format no longer refers to the list. Qt leaves the
    // paragraph with the list's indentation, and setting it to 0 brings the text back to the
    // margin.
    QTextBlockFormat bf = c.blockFormat();
    bf.setIndent(0);
    c.setBlockFormat(bf);
  }
  SelectionChange();
}

// Called by the ruler at the end of a drag. The current indents are read in points, the dragged
// one is replaced, and all three are written back, because the Qt margin combines two of them.
// Moving the first indent from 20 to 30 with a left indent of 10 thus moves the margin from 30 to
// 40: the other lines shift along with the first.
void TFrmAnalysisReport::ApplyRulerMarker(int marker, int markerLeft, int halfWidth) {
  QTextCursor c = Text->textCursor();
  QTextBlockFormat bf = c.blockFormat();
  int first = PixelsToPoints(bf.leftMargin() + bf.textIndent());
  int left = PixelsToPoints(-bf.textIndent());
  int right = PixelsToPoints(bf.rightMargin());
  const int width = RulerBar->width();
  switch (marker) {
    case TReportRuler::FirstIndent: first = FirstIndentFromMarker(markerLeft, halfWidth); break;
    // The left indent is relative to the first line, so its conversion also needs the first
    // indent.
    case TReportRuler::LeftIndent: left = LeftIndentFromMarker(markerLeft, halfWidth, first); break;
    default: right = RightIndentFromMarker(markerLeft, halfWidth, width); break;
  }
  bf.setLeftMargin(PointsToPixels(first + left));
  bf.setTextIndent(-PointsToPixels(left));
  bf.setRightMargin(PointsToPixels(right));
  // With a selection, this gives every paragraph in it the format read from the caret's paragraph.
  c.setBlockFormat(bf);
  Text->setTextCursor(c);
  SelectionChange();
}

// Any address is accepted on entry; dropEvent then picks out the local files and ignores a drop
// that has none.
void TFrmAnalysisReport::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFrmAnalysisReport::dropEvent(QDropEvent* event) {
  std::vector<std::string> files;
  for (const QUrl& u : event->mimeData()->urls())
    if (u.isLocalFile()) files.push_back(FromQ(u.toLocalFile()));
  if (files.empty()) return;
  event->acceptProposedAction();
  DropFiles(files);
}

// -------------------------------------------------------------------- ruler

TReportRuler::TReportRuler(TFrmAnalysisReport* report) : QWidget(report), Report(report) {
  setObjectName(QStringLiteral("Ruler"));
  setFixedHeight(26);
  const char* names[3] = {"FirstInd", "LeftInd", "RightInd"};
  const char* glyphs[3] = {"\xE2\x96\xBC", "\xE2\x96\xB2", "\xE2\x96\xB2"};  // down and up triangles
  for (int i = 0; i < 3; ++i) {
    auto* m = new QLabel(QString::fromUtf8(glyphs[i]), this);
    m->setObjectName(QString::fromLatin1(names[i]));
    m->setAlignment(Qt::AlignCenter);
    m->setFixedSize(12, 12);
    // Presses pass through the labels to the ruler, which finds the marker itself in
    // mousePressEvent.
    m->setAttribute(Qt::WA_TransparentForMouseEvents);
    Markers[i] = m;
  }
}

void TReportRuler::SetIndents(int firstIndent, int leftIndent, int rightIndent) {
  Indents[FirstIndent] = firstIndent;
  Indents[LeftIndent] = leftIndent;
  Indents[RightIndent] = rightIndent;
  // The values are stored even during a drag, but the markers are not moved, or a refresh would
  // pull the marker away from the mouse.
  if (Dragging()) return;
  const TRulerMarkers m = RulerMarkerPositions(firstIndent, leftIndent, rightIndent, width());
  // The ruler has two rows: the first-line marker above, the other two below, so the first-line
  // and left markers stay apart even at the same indent.
  Markers[FirstIndent]->move(m.FirstIndent, 0);
  Markers[LeftIndent]->move(m.LeftIndent, 13);
  Markers[RightIndent]->move(m.RightIndent, 13);
}

void TReportRuler::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The right marker's place depends on the width, so the stored indents are laid out again.
  SetIndents(Indents[FirstIndent], Indents[LeftIndent], Indents[RightIndent]);
}

void TReportRuler::paintEvent(QPaintEvent*) {
  // A tick at every tab stop of the editor.
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  const qreal step = Report->TextEditor()->tabStopDistance();
  // Stops with tab stops under a pixel apart, where the ticks would run together.
  if (step < 1) return;
  for (int i = 1; i <= 100; ++i) {
    // The 6 pixels match the document margin set in the window's constructor, so ticks line up
    // with the text: a distance of 80 gives 86, 166 and so on.
    const int x = static_cast<int>(6 + i * step);
    if (x > width()) break;
    p.drawLine(x, 4, x, 10);
  }
}

void TReportRuler::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  // The first hit wins, so where the left and right markers overlap the left one is taken.
  for (int i = 0; i < 3; ++i)
    if (Markers[i]->geometry().contains(pos)) {
      DraggedMarker = i;
      // Half the marker's width, 6 of 12 pixels, keeps its centre under the mouse;
      // ApplyRulerMarker gets the same value to work back from the left edge to the centre.
      DragOffset = Markers[i]->width() / 2;
      return;
    }
}

void TReportRuler::mouseMoveEvent(QMouseEvent* event) {
  if (!Dragging()) return;
  QWidget* m = Markers[DraggedMarker];
  m->move(static_cast<int>(event->position().x()) - DragOffset, m->y());
}

void TReportRuler::mouseReleaseEvent(QMouseEvent* event) {
  if (!Dragging()) return;
  const int marker = DraggedMarker;
  // Cleared before the indents are applied: that call ends in SetIndents, which does not move
  // markers during a drag, and the marker would otherwise stay where it was dropped instead of
  // snapping to the rounded indent.
  DraggedMarker = -1;
  Report->ApplyRulerMarker(marker, Markers[marker]->x(), DragOffset);
}

}  // namespace varnel::data
