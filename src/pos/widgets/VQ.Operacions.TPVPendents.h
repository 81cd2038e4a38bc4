#pragma once
// The list of open (pending) documents from which the keyboard sale window picks one to load,
// and the release of every reserved table at once.
#include "Z72.Finestres.TractamentEspecial.h"
#include "Z72.Util.Money.h"

#include <QList>
#include <QString>

class QLabel;
class tZ72StringGrid;

// One open document of the list.
struct tVQTPC_FilaPendent {
    int Taula = 0;
    QString Nom;
    Money Total;
    QChar Tipus;  // 'R' reserved, 'F' numbered, 'O' open
    int Cambrer = 0;
    int NumCap = 0;
};

class tVQTPC_DocumentsPendents {
public:
    // The documents not paid, in table, waiter and number order; with parMostrarUnCambrer only
    // those of parCambrerActiu. parNomCambrer gets the title, parSuma the sum of the totals.
    static QList<tVQTPC_FilaPendent> Carrega(bool parMostrarUnCambrer, int parCambrerActiu, QString& parNomCambrer,
                                             Money& parSuma);
    // Deletes every reserved open document whose lock nobody holds (a table being taken on another
    // terminal stays); the tables of the live map are repainted. Answers how many were deleted.
    static int AlliberaTaulesReservadesSenseBloqueig();
    // Asks first (question 56257); false when the user said No.
    static bool AlliveraTaulesReservades(QWidget* parPare);
};

class TVQTPV6F : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TVQTPV6F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLabel* LCamarero = nullptr;
    tZ72StringGrid* ReixaPendents = nullptr;
    QLabel* TSuma = nullptr;

    const QList<tVQTPC_FilaPendent>& Files() const { return fFiles; }
    void OmpleLlista();
    // OK on the current row (cancel on an empty list).
    void Accepta();
    void Boto2LinAClick();
    void Boto2LinBClick();
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QList<tVQTPC_FilaPendent> fFiles;
    bool fTeDretsPerAltresCambrers = true;
    QString fCambrerActiu;
    bool fMostrantUnCambrer = false;
    bool fEsQuelm = true;
};
