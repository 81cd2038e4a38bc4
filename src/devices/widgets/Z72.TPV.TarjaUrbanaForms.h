#pragma once
#include "Z72.Util.Opcions.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The city-card identification dialog: the customer's tax id typed, or the card read by the
// card reader (which types "#" and its number).
class TZ72TarjaUrbanaForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TZ72TarjaUrbanaForm1(QWidget* parent = nullptr);
    void PreparaFinestra(const QString& parCaption, bool parTactil);
    QString DonaID() const;

    QLabel* Titol = nullptr;
    QWidget* PanellDNI = nullptr;
    QLineEdit* EditDNI = nullptr;
    QPushButton* BotoCancelar = nullptr;
    QPushButton* BotoAcceptar = nullptr;
};

// The identified card and whether to use its balance: Yes (use it), No, or Cancel; with no
// balance, OK or Cancel.
class TZ72TarjaUrbanaForm2 : public QDialog {
    Q_OBJECT
public:
    TZ72TarjaUrbanaForm2(const tZ72Opcions& parOpcions, QWidget* parent = nullptr);
    // The answer as a device message answer (RespostaSi, RespostaNo, RespostaOK, RespostaCancel).
    int Resposta() const { return fResposta; }

    QLabel* Titol = nullptr;
    QLabel* dNIF = nullptr;
    QLabel* dNom = nullptr;
    QLabel* dSaldo = nullptr;
    QPushButton* Boto_Si = nullptr;
    QPushButton* Boto_No = nullptr;
    QPushButton* Boto_Cancelar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Respon(int parResposta);
    int fResposta = 0;
    int fRespostaSi = 0;
    int fRespostaNo = 0;
};

// The dialogs as the city-card gateway asks for them.
std::optional<QString> IdentificaTarjaUrbana(const QString& parTitol, bool parTactil);
int SaldoTarjaUrbana(const tZ72Opcions& parOpcions);
