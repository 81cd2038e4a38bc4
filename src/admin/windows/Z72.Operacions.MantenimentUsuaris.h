#pragma once
#include "Z72.Finestres.MantenimentR.h"
#include "Z72.Operacions.UsuarisTextos.h"

class tZ72Edit;
class tZ72Label;
class tZ72Marc;
class tZ72NUSMFF_B;

// Maintenance of the program's users (the common table USUARIOS): code, name, login password
// and mail accounts. New users start with every default setting and an initial password, asked
// (typed twice) before the row is written; a copy by reference takes the reference user's
// printers, icons and devices but nothing personal, and asks its own initial password. Supervisors cannot be
// deleted or renamed. Saving the logged-in user's own row takes effect at once.
class TZ72MantUsuariMFF : public TZ72MANTRF {
    Q_OBJECT
public:
    TZ72MantUsuariMFF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tZ72Label* LabelClave = nullptr;
    tZ72Edit* Clave = nullptr;
    tZ72Edit* EditEsSuper = nullptr;
    tZ72Edit* EditDiscEmp = nullptr;
    tZ72Edit* EditDiscDUP = nullptr;
    tZ72Marc* MarcEMail = nullptr;
    tZ72Label* LabelE_MAIL = nullptr;
    tZ72Edit* U_E_MAIL = nullptr;
    tZ72Marc* MarcEnviament = nullptr;
    tZ72Marc* MarcRecepcio = nullptr;
    tZ72Edit* U_SMTP_S = nullptr;
    tZ72Edit* U_SMTP_U = nullptr;
    tZ72Edit* U_SMTP_C = nullptr;
    tZ72Edit* U_POP3_S = nullptr;
    tZ72Edit* U_POP3_U = nullptr;
    tZ72Edit* U_POP3_C = nullptr;

    tZ72NUSMFF_B* BackEndUsuaris() const;
    // Whether the user shown is a supervisor.
    bool MostraSupervisor() const;

    bool ExecutaAlta(tZ72BDError& parTipusError) override;
    int GravaModificacions(bool parPregunta, bool parForcat) override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void BotoSUPClick() override;
    void BotoF3Click() override;
    void CarregaIdioma() override;

    // The validation of the code and the hidden editors: "~" is refused.
    static bool CodiValida(const QString& parValor);

protected:
    void FormCreate() override;
    void ColocaControls() override;

private:
    tZ72Edit* NouEditor(QWidget* parPare, const QString& parNom, const QString& parCamp, int parLongitud, int x, int y,
                        int parAmpleCaracters);
    tZ72TextosFinestra fTextos;
};

// The open users window, null when closed.
extern TZ72MantUsuariMFF* MantUsuariMFF;

// Opens the users window inside the main window, or brings the open one forward.
void MostraMantenimentUsuaris();
