#pragma once

namespace localcloud {

class Database;

// Creates every table the cloud keeps (idempotent).
void createSchema(Database &db);

} // namespace localcloud
