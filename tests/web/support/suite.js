// The set-up every browser test file shares: the built page served on 127.0.0.1 and one headless
// Chromium, started before the file's first test and closed after its last.
'use strict';

const {before, after} = require('node:test');
const {launchBrowser, startServer} = require('./browser');

// Call at the top of a test file. The fields are set once the file's `before` hook has run.
function browserSuite() {
  const suite = {server: null, browser: null};
  before(async () => {
    suite.server = await startServer();
    suite.browser = await launchBrowser();
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.close();
  });
  return suite;
}

module.exports = {browserSuite};
