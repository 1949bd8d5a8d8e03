#pragma once

#include "lib/Page.h"

class QLineEdit;
class QListView;
class LoginSuggestions;

// The login page: a name signs a user in, or creates him; known names are
// suggested while typing and can be deleted with the Delete key.
class TLoginForm : public TPage {
    Q_OBJECT
public:
    TLoginForm();
    void FormShow() override;

protected:
    bool filterEvent(QObject* watched, QEvent* event) override;

private:
    void RzEdit1Change();
    bool RzEdit1KeyDown(int key);
    void RzListBox1KeyDown(int key);
    void takeSuggestion();
    void signIn();
    void deleteUser();
    bool wholeNameAtHand() const;
    void unreadable(const QString& error);
    void sayNames(const QStringList& names);

    QLineEdit* RzEdit1;
    QListView* RzListBox1;
    LoginSuggestions* m_suggestions;
    QString m_said;            // the suggestions as last said, while they show
    bool m_unreadable = false; // the database failed: said once, then in the message line
};
