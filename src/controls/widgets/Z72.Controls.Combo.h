#pragma once
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Edit.h"

#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class tZ72EditCombo;

// Applies a combo's language entry: "item|item" replaces the shown texts, "value$shown|..."
// also replaces the stored values; the selected index is kept when it still exists.
void AplicaLlistaIdioma(const QString& entrada, QStringList& items, QStringList& itemsFitxer);

// Pick-only drop-down list that shows readable texts (Items) and stores short codes
// (ItemsFitxer, same order); shares the typed edit's colours, focus frame and field moves.
class tZ72ComboBox : public QComboBox, public tZ72ControlIdioma {
    Q_OBJECT
public:
    explicit tZ72ComboBox(QWidget* parent = nullptr);

    QString CampTaula;
    bool MostraCondicions = true;
    bool ManualINTRO = false;  // Enter is left to the owner
    QString Idioma1;
    QString Idioma2;
    int vOriginal = 0;
    int vBusca = -1;  // any other value: the combo holds a search criterion (red text)

    QStringList Items() const;
    void SetItems(const QStringList& items);
    const QStringList& ItemsFitxer() const { return fItemsFitxer; }
    void SetItemsFitxer(const QStringList& llista) { fItemsFitxer = llista; }

    // The stored code of the selected entry; empty with no selection or no code for it.
    QString ValorFitxer() const;
    // Selects the entry whose code is codi; false (and no selection) when none has it.
    bool SetValorFitxer(const QString& codi);

    void AplicaIdioma(tZ72Idioma& idioma, const QString& text, const QString& hint) override;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool navega(QKeyEvent* e);

    QStringList fItemsFitxer;
};

class tPopUpListBox;

// Borderless window that holds the pop-up list of an edit with list.
class tZ72PopupWindow : public QWidget {
    Q_OBJECT
public:
    explicit tZ72PopupWindow(tZ72EditCombo* edit);
    tPopUpListBox* ListBox = nullptr;
};

// The list of an edit's pop-up: Enter picks, Esc and Backspace go back to the edit, losing
// the focus closes the window.
class tPopUpListBox : public QListWidget {
    Q_OBJECT
public:
    tPopUpListBox(tZ72EditCombo* edit, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void tria();
    QPointer<tZ72EditCombo> fEdit;
};

// Typed edit with a drop-down button that opens a pop-up list under it; the user may type
// freely or pick an entry.
class tZ72EditCombo : public tZ72Edit, public tZ72ControlIdioma {
    Q_OBJECT
public:
    explicit tZ72EditCombo(QWidget* parent = nullptr);
    ~tZ72EditCombo() override;

    const QStringList& Items() const { return fItems; }
    void SetItems(const QStringList& llista) { fItems = llista; }
    const QStringList& ItemsFitxer() const { return fItemsFitxer; }
    void SetItemsFitxer(const QStringList& llista) { fItemsFitxer = llista; }

    // Always -1 on reading; writing a valid index shows that entry.
    int ItemIndex() const { return -1; }
    void SetItemIndex(int index);

    // Opens the pop-up list, or dismisses it when the button opened it.
    void PulsaBotoDinsEdit(int n) override;

    tZ72PopupWindow* PopupForm() const { return fPopupForm; }
    bool PopUpVisible() const { return fPopUpVisible; }

    void AplicaIdioma(tZ72Idioma& idioma, const QString& text, const QString& hint) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    friend class tPopUpListBox;
    // The list's answers: an entry picked (written as shown), or going back without one.
    void triaEntrada(const QString& text);
    void tornaDeLaLlista();
    void tancaPopup();

    QStringList fItems;
    QStringList fItemsFitxer;
    QPointer<tZ72PopupWindow> fPopupForm;
    bool fPopUpVisible = false;
};
