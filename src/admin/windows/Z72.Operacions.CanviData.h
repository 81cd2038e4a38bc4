#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

#include <QDateTime>

class QFrame;
class QLabel;
class QToolButton;
class tZ72Calendari;
class tZ72Edit;

// The working-date dialog: a month calendar and a date field showing the user's working date;
// confirming makes the calendar's date the working date of the program. No limits apply.
class TZ72CanviDataF : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72CanviDataF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLabel* PanelTitulo = nullptr;
    QToolButton* PeriodoBaja = nullptr;
    QToolButton* PeriodoSube = nullptr;
    tZ72Calendari* Calendario = nullptr;
    QLabel* LFecha = nullptr;
    tZ72Edit* FechaTrabajo = nullptr;
    QLabel* LHoy = nullptr;
    QLabel* LFechaHoy = nullptr;
    QFrame* ShapeHoy = nullptr;

    // Shows a date in the calendar, its title and the date field.
    void SetData(const QDateTime& parData);
    QDateTime Data() const { return fData; }
    // Shows today's date.
    void PosaAvui();
    // Sets the working date from the calendar and closes with OK; a date field holding no real
    // date is refused with a message and keeps the focus.
    void BotoINTClick();

    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The date field is empty or holds a real date.
    bool DataEscritaValida() const;
    // Says that the date typed does not exist, naming it.
    void AvisaDataIncorrecta();
    void EscriuDataCalendari();
    // Writes a date into the date field without moving the calendar back.
    void PosaTextData(const QDate& parData);
    void TitulaPanell();
    QDateTime fData;
    // The last date chosen (shown, picked or typed whole): the calendar's date while the field
    // holds a date half typed or impossible.
    QDateTime fDataTriada;
    bool fCanviantText = false;
};

// Opens the working-date dialog modally (operation 1019); true when a new date was accepted.
bool MostraCanviData();
