// "Selector": the text categorisation dialog's form over TClassSelector.
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeView;

namespace varnel::text {

struct TClassSelector;

class TClassSelectorForm : public QDialog {
  Q_OBJECT
 public:
  explicit TClassSelectorForm(TClassSelector& request, QWidget* parent = nullptr);
  // "Start  Coding": closes only when the request accepts it.
  void accept() override;

 private:
  void BuildTextsTab();
  void BuildClassesTab();
  void BuildCriteriaTab();
  void BuildResultsTab();
  // The widgets from the request.
  void Sync();
  // The typed fields into the request.
  void Collect();
  void ChooseFolder(const QString& folder);

  TClassSelector& R;
  QTabWidget* Tabs;
  QWidget* TextsTab;
  QWidget* ClassesTab;
  QWidget* CriteriaTab;
  QWidget* ResultsTab;
  // texts
  QFileSystemModel* FolderModel;
  QTreeView* DL;
  QLineEdit* FolderLine;
  QListWidget* FL;
  QListWidget* CatListBox;
  QLineEdit* ETextClass;
  QPlainTextEdit* MemoFile;
  // classes
  QListWidget* CatCheck;
  QListWidget* QueryListBox;
  QRadioButton* AndButton;
  QRadioButton* OrButton;
  QLineEdit* CatName;
  QPushButton* AddClass;
  QPushButton* RemoveClass;
  // criteria
  QLineEdit* Sp;
  QLineEdit* MinDF;
  QListWidget* Criter;
  QRadioButton* Ngrams;
  QRadioButton* Words;
  QLineEdit* Longueur;
  QCheckBox* Stemming;
  QCheckBox* StopWords;
  QListWidget* TermListBox;
  // results
  QListWidget* ClassifiedCats;
  QListWidget* ClassifiedNames;
  QLineEdit* EditClassClassified;
  QPlainTextEdit* MemoClassified;
  QLabel* AssignedClass;
  // buttons
  QPushButton* StartCoding;
  QPushButton* Cancel;
  bool Syncing = false;
};

// Registers the form with the Qt port under "TClassSelector".
void RegisterClassSelectorForm();

}  // namespace varnel::text
