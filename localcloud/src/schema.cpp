#include "schema.h"

#include "database.h"
#include "email_address.h"
#include "users.h"

namespace localcloud {

void createSchema(Database &db)
{
    db.executeScript(R"SQL(
CREATE TABLE IF NOT EXISTS settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT,
  app_metadata TEXT NOT NULL DEFAULT '{}',
  user_metadata TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  email_confirmed_at TEXT,
  confirmation_sent_at TEXT,
  recovery_sent_at TEXT,
  last_sign_in_at TEXT,
  deletion_requested_at TEXT
);
-- Each confirmation link mailed for an unconfirmed account, with the password and metadata of
-- the sign-up it was sent for: the link confirms those.
CREATE TABLE IF NOT EXISTS signup_confirmations (
  token_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  password_hash TEXT NOT NULL,
  user_metadata TEXT NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS signup_confirmations_user ON signup_confirmations (user_id);
CREATE TABLE IF NOT EXISTS identities (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  provider TEXT NOT NULL,
  provider_id TEXT NOT NULL,
  identity_data TEXT NOT NULL,
  created_at TEXT NOT NULL,
  last_sign_in_at TEXT,
  updated_at TEXT NOT NULL,
  UNIQUE (provider, provider_id)
);
CREATE TABLE IF NOT EXISTS sessions (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL,
  revoked INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS refresh_tokens (
  token_hash TEXT PRIMARY KEY,
  session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  revoked INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  revoked_at INTEGER
);
CREATE TABLE IF NOT EXISTS password_reset_codes (
  email TEXT PRIMARY KEY COLLATE NOCASE,
  code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  verified INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS password_reset_failures (
  email TEXT PRIMARY KEY COLLATE NOCASE,
  window_started_at INTEGER NOT NULL,
  failures INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS user_profiles (
  id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  email TEXT,
  display_name TEXT,
  avatar_url TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS storage_objects (
  bucket TEXT NOT NULL,
  name TEXT NOT NULL,
  owner TEXT,
  content_type TEXT NOT NULL,
  cache_control TEXT NOT NULL,
  size INTEGER NOT NULL,
  file TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (bucket, name)
);
CREATE TABLE IF NOT EXISTS cloud_recording_objects (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  object_type TEXT NOT NULL DEFAULT 'audio',
  file_name TEXT NOT NULL,
  size_bytes INTEGER NOT NULL DEFAULT 0,
  duration_ms INTEGER,
  content_type TEXT NOT NULL DEFAULT 'audio/mpeg',
  storage_file TEXT,
  status TEXT NOT NULL DEFAULT 'active',
  recorded_at TEXT,
  created_at TEXT NOT NULL,
  uploaded_at TEXT
);
CREATE INDEX IF NOT EXISTS cloud_recording_objects_user ON cloud_recording_objects (user_id);
CREATE TABLE IF NOT EXISTS cloud_recording_ai_results (
  recording_id TEXT PRIMARY KEY REFERENCES cloud_recording_objects(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  status TEXT NOT NULL DEFAULT 'active',
  transcript_count INTEGER NOT NULL DEFAULT 0,
  summary_count INTEGER NOT NULL DEFAULT 0,
  has_mindmap INTEGER NOT NULL DEFAULT 0,
  transcript TEXT NOT NULL DEFAULT '[]',
  summary TEXT NOT NULL DEFAULT '[]',
  mindmap_file TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS ai_notes (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  mode TEXT NOT NULL,
  period TEXT NOT NULL,
  source_ids TEXT NOT NULL,
  note TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS share_links (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  source_type TEXT NOT NULL,
  source_id TEXT NOT NULL,
  title TEXT NOT NULL,
  share_scope TEXT NOT NULL,
  slug TEXT NOT NULL UNIQUE,
  status TEXT NOT NULL DEFAULT 'active',
  expires_at TEXT,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS devices (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  product_name TEXT NOT NULL,
  serial_number TEXT NOT NULL,
  registered_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS memberships (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  plan TEXT NOT NULL DEFAULT 'none',
  status TEXT NOT NULL DEFAULT 'inactive',
  provider TEXT NOT NULL DEFAULT 'stripe',
  started_at TEXT,
  period_started_at TEXT,
  period_ends_at TEXT,
  cancel_at_period_end INTEGER NOT NULL DEFAULT 0,
  payment_failed_count INTEGER NOT NULL DEFAULT 0,
  refund_until TEXT,
  has_usage_after_payment INTEGER NOT NULL DEFAULT 0,
  refund_status TEXT NOT NULL DEFAULT 'none',
  ever_subscribed INTEGER NOT NULL DEFAULT 0,
  preview_proration INTEGER,
  preview_at INTEGER
);
-- Users whose last billing status offered a refund: a cancellation they ask for after the
-- window has closed is refused rather than turned into a cancellation at period end.
CREATE TABLE IF NOT EXISTS refund_offers (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS ai_usage (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  free_total_seconds INTEGER NOT NULL DEFAULT 18000,
  free_used_seconds INTEGER NOT NULL DEFAULT 0,
  free_note_total INTEGER NOT NULL DEFAULT 3,
  free_note_used INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS checkout_sessions (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  plan TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  completed INTEGER NOT NULL DEFAULT 0
);
)SQL");
    // Databases made before a column existed get it added.
    if (!db.queryOne("SELECT 1 FROM pragma_table_info('refresh_tokens') WHERE name = 'revoked_at'"))
        db.executeScript("ALTER TABLE refresh_tokens ADD COLUMN revoked_at INTEGER");
    // Databases made when an account had one link at a time: that link keeps working, for the
    // sign-up the account holds.
    if (db.queryOne("SELECT 1 FROM pragma_table_info('users') WHERE name = 'confirmation_token_hash'")) {
        db.transaction([&] {
            db.execute("INSERT OR IGNORE INTO signup_confirmations (token_hash, user_id, password_hash, user_metadata, expires_at)"
                       " SELECT confirmation_token_hash, id, password_hash, user_metadata,"
                       " CAST((julianday(confirmation_sent_at) - 2440587.5) * 86400000 AS INTEGER) + ? FROM users"
                       " WHERE confirmation_token_hash IS NOT NULL AND password_hash IS NOT NULL"
                       " AND confirmation_sent_at IS NOT NULL AND email_confirmed_at IS NULL",
                       {users::kConfirmationLifetimeMs});
            db.executeScript("ALTER TABLE users DROP COLUMN confirmation_token_hash");
        });
    }
    // Addresses stored when only ASCII letters were lower-cased take their lower-cased form,
    // unless another account already holds it (confirmed accounts first).
    for (const auto &user : db.query("SELECT id, email FROM users WHERE email GLOB '*[^ -~]*'"
                                     " ORDER BY email_confirmed_at IS NULL, created_at")) {
        const std::string address = normaliseEmail(user.text("email"));
        if (address != user.text("email"))
            db.execute("UPDATE OR IGNORE users SET email = ? WHERE id = ?", {address, user.text("id")});
    }
}

} // namespace localcloud
