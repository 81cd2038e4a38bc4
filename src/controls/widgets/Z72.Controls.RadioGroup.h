#pragma once
#include "Z72.Controls.Base.h"

#include <QList>
#include <QRadioButton>
#include <QStringList>
#include <QVariant>
#include <functional>

class tZ72RadioGroup;

// One radio button of a tZ72RadioGroup: Enter and Backspace move between the form's fields.
class TGroupButton2 : public QRadioButton {
    Q_OBJECT
public:
    TGroupButton2(tZ72RadioGroup* group, int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void nextCheckState() override;

private:
    tZ72RadioGroup* fGroup;
    int fIndex;
};

// Group of radio buttons whose items carry stored values (ItemsFitxer), with a title that can
// be hidden, a coloured frame that can be hidden, and a fixed row pitch of 25 pixels so that
// other controls can line up with its rows.
class tZ72RadioGroup : public QWidget, public tZ72ControlIdioma {
    Q_OBJECT
public:
    explicit tZ72RadioGroup(QWidget* parent = nullptr);

    QString Caption() const { return fCaption; }
    void SetCaption(const QString& valor);
    QStringList Items() const { return FItems; }
    // Rebuilds the buttons; keeps the selection when still valid, else lowers it to the last item.
    void SetItems(const QStringList& items);
    // Changes one item text without rebuilding.
    void SetItem(int index, const QString& text);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int valor);
    int Columns() const { return FColumns; }
    void SetColumns(int valor);
    bool MostraTitol() const { return FMostraTitol; }
    void SetMostraTitol(bool valor);
    bool AmagaMarcs() const { return FAmagaMarcs; }
    void SetAmagaMarcs(bool valor);
    TColor ColorMarcs() const { return FColorMarcs; }
    void SetColorMarcs(TColor valor);
    QStringList ItemsFitxer() const { return fItemsFitxer; }
    void SetItemsFitxer(const QStringList& parItemsFitxer) { fItemsFitxer = parItemsFitxer; }
    TGroupButton2* Buttons(int index) const { return FButtons.value(index); }

    // The stored value of the selected item; empty with no selection.
    QString ValorCampAFitxer() const;
    // Selects the item whose stored value is valor (none when no item has it).
    void PosaValorCampDeFitxer(const QString& valor);
    int DonaPosicioY_Fila(int parFila) const;
    void AjustaMidesObjecte();
    void AjustaPosicionsRadiosInteriors();
    // Every caption shows whole in the group's columns at its present width.
    bool CaptionsCaben() const;
    // Focuses the button of the selected item (the first when none is selected).
    void SetFocus();

    void AplicaIdioma(tZ72Idioma& idioma, const QString& text, const QString& hint) override;

    // Whether the user may change the selection now; true unless the owner says otherwise.
    std::function<bool()> PotModificar;
    std::function<void(tZ72RadioGroup*)> OnClick;

    QString CampTaula;
    QVariant vOriginal, vBusca;
    QString Idioma1, Idioma2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TGroupButton2;
    bool potModificar() const { return !PotModificar || PotModificar(); }
    void botoClicat(int index);
    void botoEnfocat();
    void botoDesenfocat();
    bool mostraTitol() const { return FMostraTitol && !fCaption.isEmpty(); }
    int files() const;

    QList<TGroupButton2*> FButtons;
    QStringList FItems;
    QStringList fItemsFitxer;
    QString fCaption;
    int FItemIndex = -1;
    int FColumns = 1;
    bool FMostraTitol = true;
    bool FAmagaMarcs = false;
    TColor FColorMarcs = 0x004080;
    bool fEnfocat = false;
};
